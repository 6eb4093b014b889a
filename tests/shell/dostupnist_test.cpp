// Screen readers, the keyboard and the eye on the screens that need no service: the catalogue as
// a guest with the sign-in and error dialogs over it, every other dialog, the profile page, the
// settings and the "404" page. Every control has a name and a role in either language, and a
// name of ours follows the language; the Tab key reaches every control of the dialogs, the
// catalogue and the settings, Enter presses the focused one and Escape goes back. Every text and
// icon stands out from what lies under it on either theme, the catalogue's cards in each of
// their states too, and the settings show what is stored. The journey checks the names on the
// screens that need the service's data (cards, topics, tasks), and the contrast of each.
#include "dostupnist.h"
#include "kontrast.h"
#include "qml_stend.h"
#include "ui/mova_tema.h"

#include <QQuickWindow>
#include <QTest>
#include <gmock/gmock.h>

using ::testing::IsEmpty;

namespace {

class DostupnistTest : public QmlStend {
protected:
    void SetUp() override {
        ASSERT_TRUE(app->run());
        window = app->window();
        window->resize(1366, 768);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Nothing answers at the service's address: the sign-in dialog, and the error over it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog("formaDialog") && dialog("pomylka"); }, 30000));
    }

    // Opens dialogs and pushes pages of the module; lives as long as what it made.
    std::unique_ptr<QObject> vidkryvach() {
        return stvoryty(R"(
            import QtQuick
            import QtQuick.Controls
            import Brinzola
            QtObject {
                function dialog(path, properties) { Nav.dialog(Qt.createComponent("qrc:/Brinzola/" + path), properties) }
                function storinka(path, name) { Nav.push(Qt.createComponent("qrc:/Brinzola/" + path), { objectName: name }) }
                function kartky() { Nav.push(kartkyComponent, { objectName: "kartky" }) }
                // The catalogue's cards in each of their states: installed with every task
                // done and with some, not installed, failed, downloading and waiting.
                property Component kartkyComponent: Component {
                    Page {
                        property var navResult
                        Flow {
                            anchors.fill: parent
                            anchors.margins: 8
                            spacing: 8
                            Repeater {
                                model: [{ stan: 0, zrobleno: 8, zirky: 3, domik: 2, otrymano: 0, usyogo: 0, prychyna: "" },
                                        { stan: 0, zrobleno: 3, zirky: 1, domik: 1, otrymano: 0, usyogo: 0, prychyna: "" },
                                        { stan: 1, zrobleno: 0, zirky: 0, domik: 0, otrymano: 0, usyogo: 0, prychyna: "" },
                                        { stan: 1, zrobleno: 0, zirky: 0, domik: 0, otrymano: 0, usyogo: 0, prychyna: "HTTP 503" },
                                        { stan: 2, zrobleno: 0, zirky: 0, domik: 0, otrymano: 524288, usyogo: 734003, prychyna: "" },
                                        { stan: 2, zrobleno: 0, zirky: 0, domik: 0, otrymano: 0, usyogo: 0, prychyna: "" },
                                        { stan: 0, zrobleno: 3, zirky: 2, domik: 1, otrymano: 0, usyogo: 0, prychyna: "",
                                          shyryna: 120, znak: "Тема 12, Завдання 14" }]
                                Kartka {
                                    required property var modelData
                                    required property int index
                                    width: modelData.shyryna || 194
                                    height: width * 1.5
                                    kod: 900 + index
                                    nazva: "Математика. 1 клас. Частина 1"
                                    obkladynka: "image://svg/assets/fon.svg"
                                    stan: modelData.stan
                                    zrobleno: modelData.zrobleno
                                    kilkist: 8
                                    zirky: modelData.zirky
                                    domik: modelData.domik
                                    znak: modelData.znak || "       "
                                    otrymano: modelData.otrymano
                                    usyogo: modelData.usyogo
                                    prychyna: modelData.prychyna
                                }
                            }
                        }
                    }
                }
            })");
    }

    // Pushes a page of the module (by its path below the module) under `name` and waits until it
    // has come in.
    bool vidkrytyStorinku(QObject* vidkryvach, const char* path, const char* name) {
        QMetaObject::invokeMethod(vidkryvach, "storinka", Q_ARG(QVariant, path), Q_ARG(QVariant, name));
        return chekatyStorinku(name);
    }

    QQuickItem* koren() const { return window->contentItem(); }  // the pages and the dialogs above them

    // The item called `name` at or below `root`.
    static QQuickItem* poImeni(QQuickItem* root, const QString& name) {
        if (!root || root->objectName() == name) return root;
        for (QQuickItem* child : root->childItems())
            if (QQuickItem* found = poImeni(child, name)) return found;
        return nullptr;
    }

    // The open dialog called `name`, and its item.
    QObject* popup(const char* name) const {
        for (QQuickItem* layer : koren()->childItems())
            if (QObject* found = layer->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
                if (found->property("opened").toBool()) return found;
        return nullptr;
    }
    // Whether a dialog called `name` shows at all, also while it opens or closes.
    bool ye(const char* name) const {
        for (QQuickItem* layer : koren()->childItems())
            if (QObject* found = layer->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
                if (found->property("visible").toBool()) return true;
        return false;
    }
    QQuickItem* dialog(const char* name) const {
        QObject* found = popup(name);
        return found ? found->property("contentItem").value<QQuickItem*>()->parentItem() : nullptr;
    }

    // The page on top of the navigator once it has come in.
    QString storinka() const {
        QObject* stack = window->findChild<QObject*>("navigator");
        if (stack->property("busy").toBool()) return {};
        auto* top = stack->property("currentItem").value<QQuickItem*>();
        return top ? top->objectName() : QString();
    }

    bool chekatyStorinku(const QString& name) {
        return QTest::qWaitFor([&] { return storinka() == name; }, 10000);
    }

    // Presses Tab until the keyboard focus is on the item called `name`.
    bool fokusNa(const QString& name) {
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            if (window->activeFocusItem() && window->activeFocusItem()->objectName() == name) return true;
        }
        return false;
    }

    QQuickWindow* window = nullptr;
};

// The pages that need no service: the profile page, the settings and the "404" page.
const std::pair<const char*, const char*> storinky[] = {{"ekrany/oblikovka/SignInDemo.qml", "SignInDemo"},
                                                        {"ekrany/opcii/EkranOpcii.qml", "EkranOpcii"},
                                                        {"storinky/StorinkaVidsutnya.qml", "404"}};

// Names that stay the same in both languages on purpose: each language's own name, and the
// message dialog's "OK".
const QStringList odnakovi = {QStringLiteral("Українська"), QStringLiteral("English"), QStringLiteral("OK")};

}  // namespace

TEST_F(DostupnistTest, EveryControlHasANameAndARoleInEitherLanguage) {
    const std::unique_ptr<QObject> vidkryty = vidkryvach();
    QHash<QQuickItem*, QString> ukrainski;
    for (const char* mova : {"uk", "en"}) {
        movaTema().zberegtyMovu(mova);
        QList<Kontrol> vsi;
        auto pereviryty = [&](const char* ekran) {
            EXPECT_THAT(bezImen(koren()), IsEmpty()) << ekran << ", " << mova;
            vsi << kontroli(koren());
        };
        pereviryty("the catalogue with the sign-in and error dialogs");

        // Every other dialog, all open at once.
        const std::pair<const char*, QVariantMap> inshi[] = {
            {"ekrany/igor/VydalennyaDialog.qml", {{"nazva", QStringLiteral("Математика")}}},
            {"ekrany/igor/OnovlennyaDialog.qml", {{"versia", "2.0"}}},
            {"ekrany/oblikovka/MessageDialog.qml", {{"text", QStringLiteral("Успіх")}}},
            {"ekrany/oblikovka/VyhidDialog.qml", {}}};
        for (const auto& [path, properties] : inshi)
            QMetaObject::invokeMethod(vidkryty.get(), "dialog", Q_ARG(QVariant, path), Q_ARG(QVariant, properties));
        const QList<const char*> dialogy = {"vydalennya", "onovlennya", "message", "vyhidDialog"};
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return std::all_of(dialogy.begin(), dialogy.end(), [&](const char* name) { return dialog(name); });
        }));
        pereviryty("the delete, update, message and sign-out dialogs");
        for (const char* name : dialogy) QMetaObject::invokeMethod(popup(name), "zakryty", Q_ARG(QVariant, QVariant()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::none_of(dialogy.begin(), dialogy.end(), [&](const char* name) { return ye(name); }); }));

        for (const auto& [page, name] : storinky) {
            ASSERT_TRUE(vidkrytyStorinku(vidkryty.get(), page, name));
            pereviryty(name);
        }
        for (int i = 0; i < 3; ++i) obchyslyty("Nav.pop()");
        ASSERT_TRUE(chekatyStorinku("ListPage"));

        // What a screen reader hears follows the language.
        for (const Kontrol& k : vsi) {
            if (QLatin1String(mova) == "uk") ukrainski.insert(k.item, k.imya);
            else if (ukrainski.value(k.item) == k.imya && !odnakovi.contains(k.imya))
                ADD_FAILURE() << "the same in both languages: " << k.opys.toStdString() << " \"" << k.imya.toStdString() << "\"";
        }
    }
    movaTema().zberegtyMovu("uk");
}

TEST_F(DostupnistTest, TabReachesEveryControlEnterPressesItAndEscapeGoesBack) {
    // The error dialog: Tab goes round its buttons; Enter on "close" closes it.
    EXPECT_THAT(neDosyazhni(*window, kontroli(dialog("pomylka"))), IsEmpty());
    ASSERT_TRUE(fokusNa("zakryty"));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ye("pomylka"); }));

    // The sign-in dialog: its fields and buttons; Escape closes it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* forma = dialog("formaDialog");
        QQuickItem* focus = window->activeFocusItem();
        return forma && focus && (forma == focus || forma->isAncestorOf(focus));
    }));
    EXPECT_THAT(neDosyazhni(*window, kontroli(dialog("formaDialog"))), IsEmpty());
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ye("formaDialog"); }));

    // The catalogue; Enter on the profile button opens the profile page, and its settings button
    // the settings.
    EXPECT_THAT(neDosyazhni(*window, kontroli(koren())), IsEmpty());
    ASSERT_TRUE(fokusNa("profile"));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(chekatyStorinku("SignInDemo"));
    ASSERT_TRUE(fokusNa("settings"));
    QTest::keyClick(window, Qt::Key_Enter);
    ASSERT_TRUE(chekatyStorinku("EkranOpcii"));

    // The settings: every control; Enter chooses the dark theme; Escape goes back.
    EXPECT_THAT(neDosyazhni(*window, kontroli(koren())), IsEmpty());
    ASSERT_TRUE(fokusNa("tema2"));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(movaTema().tema(), MovaTema::Dark);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(chekatyStorinku("SignInDemo"));
}

TEST_F(DostupnistTest, TextsAndIconsStandOutOnEitherTheme) {
    const std::unique_ptr<QObject> vidkryty = vidkryvach();
    // What the eye meets on the screen now: every text and icon that can be judged stands out
    // enough. Fades and the theme's change of colour come to rest first. With BRINZOLA_ZNIMKY
    // set, the window goes to that folder as a picture too.
    QString tema = "light";
    auto pereviryty = [&](const QString& ekran) {
        QStringList slabki;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (slabki = kontrast::slabki(window)).isEmpty(); }, 3000))
            << ekran.toStdString() << ", " << tema.toStdString() << ":\n" << slabki.join('\n').toStdString();
        if (const QString folder = qEnvironmentVariable("BRINZOLA_ZNIMKY"); !folder.isEmpty())
            window->grabWindow().save(folder + "/kontrast-" + tema + "-" + ekran + ".png");
    };
    pereviryty("pomylka-nad-formoyu");
    for (const char* name : {"pomylka", "formaDialog"}) QMetaObject::invokeMethod(popup(name), "zakryty", Q_ARG(QVariant, QVariant()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ye("pomylka") && !ye("formaDialog"); }));

    for (const MovaTema::Tema t : {MovaTema::Light, MovaTema::Dark}) {
        movaTema().zberegtyTemu(t);
        tema = t == MovaTema::Dark ? "dark" : "light";
        ASSERT_TRUE(QTest::qWaitFor([&] { return (window->color().lightness() < 128) == (t == MovaTema::Dark); }));
        pereviryty("katalog");

        // The grade menu open on its chosen entry.
        QObject* klas = window->findChild<QObject*>("klas");
        ASSERT_TRUE(klas);
        QObject* menu = klas->property("popup").value<QObject*>();
        QMetaObject::invokeMethod(menu, "open");
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }));
        pereviryty("filtr");
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }));

        // Each dialog alone over the catalogue.
        const std::tuple<const char*, const char*, QVariantMap> dialogy[] = {
            {"ekrany/oblikovka/FormaDialog.qml", "formaDialog", {}},
            {"ekrany/oblikovka/PomylkaDialog.qml", "pomylka", {{"code", "Server error [503]"}}},
            {"ekrany/igor/VydalennyaDialog.qml", "vydalennya", {{"nazva", QStringLiteral("Математика")}}},
            {"ekrany/igor/OnovlennyaDialog.qml", "onovlennya", {{"versia", "2.0"}}},
            {"ekrany/oblikovka/MessageDialog.qml", "message", {{"text", QStringLiteral("Успіх")}}},
            {"ekrany/oblikovka/VyhidDialog.qml", "vyhidDialog", {}}};
        for (const auto& [path, name, properties] : dialogy) {
            QMetaObject::invokeMethod(vidkryty.get(), "dialog", Q_ARG(QVariant, path), Q_ARG(QVariant, properties));
            ASSERT_TRUE(QTest::qWaitFor([&] { return popup(name) && popup(name)->property("opacity").toReal() >= 1; })) << name;
            pereviryty(name);
            QMetaObject::invokeMethod(popup(name), "zakryty", Q_ARG(QVariant, QVariant()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !ye(name); })) << name;
        }

        for (const auto& [page, name] : storinky) {
            ASSERT_TRUE(vidkrytyStorinku(vidkryty.get(), page, name));
            pereviryty(name);
            obchyslyty("Nav.pop()");
            ASSERT_TRUE(chekatyStorinku("ListPage"));
        }
        QMetaObject::invokeMethod(vidkryty.get(), "kartky");
        ASSERT_TRUE(chekatyStorinku("kartky"));
        pereviryty("kartky");
        obchyslyty("Nav.pop()");
        ASSERT_TRUE(chekatyStorinku("ListPage"));
    }
    movaTema().zberegtyTemu(MovaTema::Light);
}

// A card found by a search that names a task says which, and on a narrow card the words shorten
// rather than push the stars or the house out of the card.
TEST_F(DostupnistTest, AFoundCardsSignStaysWithinANarrowCard) {
    const std::unique_ptr<QObject> vidkryty = vidkryvach();
    QMetaObject::invokeMethod(vidkryty.get(), "kartky");
    ASSERT_TRUE(chekatyStorinku("kartky"));
    QQuickItem* sign = poImeni(poImeni(koren(), "kartka906"), "znak");
    ASSERT_TRUE(sign);
    QQuickItem* card = sign->parentItem();
    while (card && card->objectName() != QLatin1String("kartka906")) card = card->parentItem();
    ASSERT_TRUE(card);
    EXPECT_TRUE(sign->property("truncated").toBool()) << "the sign fits a narrow card whole?";
    EXPECT_GT(sign->width(), 0);
    for (QQuickItem* part : sign->parentItem()->childItems()) {
        const QRectF room = part->mapRectToItem(card, QRectF(0, 0, part->width(), part->height()));
        EXPECT_GE(room.left(), -0.5);
        EXPECT_LE(room.right(), card->width() + 0.5) << "a part of the bottom row sticks out of the card";
    }
    obchyslyty("Nav.pop()");
    ASSERT_TRUE(chekatyStorinku("ListPage"));
}

// The download on a card says so in words, counts the megabytes as the interface's language
// writes numbers (a decimal comma in Ukrainian) and is stopped by a button a fingertip covers.
TEST_F(DostupnistTest, ADownloadSaysWhatItDoesInTheLanguagesNumbers) {
    const std::unique_ptr<QObject> vidkryty = vidkryvach();
    for (const auto& [mova, chysla] : {std::pair{"uk", QStringLiteral("0,5 / 0,7 МБ · 71%")},
                                       std::pair{"en", QStringLiteral("0.5 / 0.7 MB · 71%")}}) {
        movaTema().zberegtyMovu(mova);
        QMetaObject::invokeMethod(vidkryty.get(), "kartky");
        ASSERT_TRUE(chekatyStorinku("kartky"));
        QQuickItem* plytka = poImeni(koren(), "zavantazhennya");
        ASSERT_TRUE(plytka) << mova;
        QQuickItem* tekst = poImeni(plytka, "postupTekst");
        ASSERT_TRUE(tekst) << mova;
        EXPECT_EQ(tekst->property("text").toString(), chysla) << mova;
        QQuickItem* slovo = poImeni(plytka, "slovo");
        ASSERT_TRUE(slovo) << mova;
        EXPECT_TRUE(slovo->isVisible());
        EXPECT_EQ(slovo->property("text").toString(), app->texty().value("pleaseWait").toString()) << mova;
        QQuickItem* skasuvaty = poImeni(plytka, "skasuvaty");
        ASSERT_TRUE(skasuvaty) << mova;
        EXPECT_GE(skasuvaty->width(), 48);
        EXPECT_GE(skasuvaty->height(), 48);
        obchyslyty("Nav.pop()");
        ASSERT_TRUE(chekatyStorinku("ListPage"));
    }
    movaTema().zberegtyMovu("uk");
}

// The settings open on the stored choices: one theme and one language chosen, whatever else is.
TEST_F(DostupnistTest, SettingsShowTheStoredChoices) {
    const std::unique_ptr<QObject> vidkryty = vidkryvach();
    struct Case { const char* mova; MovaTema::Tema tema; QStringList chosen; };
    for (const Case& c : {Case{"uk", MovaTema::Light, {"mova_uk", "tema1"}}, Case{"en", MovaTema::Dark, {"mova_en", "tema2"}},
                          Case{"system", MovaTema::System, {"mova_system", "tema0"}}}) {
        movaTema().zberegtyMovu(c.mova);
        movaTema().zberegtyTemu(c.tema);
        ASSERT_TRUE(vidkrytyStorinku(vidkryty.get(), "ekrany/opcii/EkranOpcii.qml", "EkranOpcii"));
        QStringList chosen;
        for (const Kontrol& k : kontroli(window->findChild<QQuickItem*>("EkranOpcii")))
            if (k.item->inherits("QQuickRadioButton") && k.item->property("checked").toBool()) chosen << k.item->objectName();
        chosen.sort();
        EXPECT_EQ(chosen, c.chosen) << c.mova;
        obchyslyty("Nav.pop()");
        ASSERT_TRUE(chekatyStorinku("ListPage"));
    }
    movaTema().zberegtyMovu("uk");
    movaTema().zberegtyTemu(MovaTema::Light);
}
