// Screen readers and the keyboard on the screens that need no service: the catalogue as a guest
// with the sign-in and error dialogs over it, every other dialog, the profile page, the settings
// and the "404" page. Every control has a name and a role in either language, and a name of
// ours follows the language; the Tab key reaches every control of the dialogs, the catalogue and
// the settings, Enter presses the focused one and Escape goes back. The journey checks the names
// on the screens that need the service's data (cards, topics, tasks).
#include "dostupnist.h"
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
            import Brinzola
            QtObject {
                function dialog(path, properties) { Nav.dialog(Qt.createComponent("qrc:/Brinzola/" + path), properties) }
                function storinka(path, name) { Nav.push(Qt.createComponent("qrc:/Brinzola/" + path), { objectName: name }) }
            })");
    }

    QQuickItem* koren() const { return window->contentItem(); }  // the pages and the dialogs above them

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

        for (const auto& [page, name] : {std::pair{"ekrany/oblikovka/SignInDemo.qml", "SignInDemo"},
                                         std::pair{"ekrany/opcii/EkranOpcii.qml", "EkranOpcii"},
                                         std::pair{"storinky/StorinkaVidsutnya.qml", "404"}}) {
            QMetaObject::invokeMethod(vidkryty.get(), "storinka", Q_ARG(QVariant, page), Q_ARG(QVariant, name));
            ASSERT_TRUE(chekatyStorinku(name));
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
