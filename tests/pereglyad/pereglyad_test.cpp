// The preview of a collection folder (brinzola --package DIR) in the real window, on an X
// display: the folder's topics with no service, every task played, the problems panel, and edits
// of the folder's files seen on screen while the application runs (pereglyad.sh). And the
// tutorial's collection as docs/AUTHORING.md has it packed and published, installed from the
// service and played (pidruchnyk.sh). Each test is one run of the application.
#include "dostupnist.h"
#include "gra/ekran_animacii.h"
#include "gra/ekran_gry.h"
#include "kontrast.h"
#include "qml_warnings.h"
#include "ui/mova_tema.h"
#include "ui/my_app.h"
#include "zapusk.h"
#include "zastosunok_u_vikni.h"
#include "zhurnal.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zhurnal;

namespace {


// A copy of the tutorial's collection that the test may change.
QString zbirnyk() { return qEnvironmentVariable("BRINZOLA_PEREGLYAD_TEKA"); }

bool zapysaty(const QString& path, const QByteArray& bytes) {
    // As editors save: a new file put in the old one's place.
    QFile file(path + ".novyi");
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    file.close();
    return std::rename(QFile::encodeName(path + ".novyi").constData(), QFile::encodeName(path).constData()) == 0;
}

QByteArray prochytaty(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The application in a window of its own, and the moves of a child through its topics and tasks.
class Zastosunok : public ZastosunokUVikni {
protected:
    Zastosunok() : ZastosunokUVikni("pereglyad") {}

    // Whether a visible item below `root` shows a text that ends with `text`.
    static bool pokazano(QQuickItem* root, const QString& text) {
        if (!root || !root->isVisible()) return false;
        if (root->property("text").toString().endsWith(text)) return true;
        const QList<QQuickItem*> children = root->childItems();
        return std::any_of(children.begin(), children.end(), [&](QQuickItem* child) { return pokazano(child, text); });
    }

    // The visible image below `root` that shows `source`.
    static QQuickItem* zDzherelom(QQuickItem* root, const QUrl& source) {
        if (!root || !root->isVisible()) return nullptr;
        if (root->property("source").toUrl() == source) return root;
        for (QQuickItem* child : root->childItems())
            if (QQuickItem* found = zDzherelom(child, source)) return found;
        return nullptr;
    }

    QObject* stan() const { return ruky.znaity(QStringLiteral("temyStan")); }
    QObject* panel() const { return ruky.znaity(QStringLiteral("panelProblem")); }
    QVariantList problemy() const { return panel() ? panel()->property("problemy").toList() : QVariantList(); }

    // Whether the panel lists a problem of `file` whose message holds `words`.
    bool uPaneli(const QString& file, const QString& words) const {
        for (const QVariant& problem : problemy()) {
            const QVariantMap p = problem.toMap();
            if (p["file"].toString() == file && p["message"].toString().contains(words)) return true;
        }
        return false;
    }
    QString spysok() const {
        QStringList lines;
        for (const QVariant& problem : problemy())
            lines << problem.toMap()["file"].toString() + ": " + problem.toMap()["message"].toString();
        return lines.join('\n');
    }

    // What is wrong with how the panel shows over the page below: the panel lying over the page's
    // title (when it has one) or over an item `free` names, a control of the panel with no text
    // inside its own bounds, a text too faint, a control without a name or out of the Tab key's
    // reach. Empty when nothing is.
    QStringList vadyPaneli(QQuickItem* page, const QString& title, const QStringList& free) const {
        QStringList vady;
        auto* pane = qobject_cast<QQuickItem*>(panel());
        if (!pane || !page) return {QStringLiteral("no panel or page")};
        const auto mezhi = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        QList<std::pair<QString, QQuickItem*>> items;
        for (const QString& name : free) items.append({name, ruky.item(name, page)});
        if (!title.isEmpty()) items.append({title, ruky.zTekstom(title, page)});
        for (const auto& [name, item] : items)
            if (!item) vady << "the page shows no " + name;
            else if (mezhi(item).intersects(mezhi(pane))) vady << "the panel lies over " + opysElementa(item);
        const QList<Kontrol> controls = kontroli(pane);
        if (controls.isEmpty()) vady << QStringLiteral("no control in the panel");
        for (const Kontrol& control : controls) {
            const QRectF own = mezhi(control.item);
            const auto tekstVMezhakh = [&](auto&& self, QQuickItem* item) -> bool {
                if (!item->isVisible() || item->opacity() == 0) return false;
                if (item != control.item && !item->property("text").toString().isEmpty() && item->width() > 0
                    && item->height() > 0 && own.contains(mezhi(item)))
                    return true;
                const QList<QQuickItem*> children = item->childItems();
                return std::any_of(children.begin(), children.end(), [&](QQuickItem* c) { return self(self, c); });
            };
            if (!tekstVMezhakh(tekstVMezhakh, control.item)) vady << "no text shows inside " + control.opys;
            if (!mezhi(pane).contains(own)) vady << control.opys + " reaches out of the panel";
        }
        vady << bezImen(pane) << neDosyazhni(*ruky.window, controls);
        // The window's contrast check leaves out texts over a picture, which the page's is, though
        // the panel's face is opaque: its texts are read against that face here.
        const QColor face = pane->property("background").value<QQuickItem*>()->property("color").value<QColor>();
        for (const QString& line : slabkiNa(pane, face)) vady << line;
        return vady;
    }

    // The visible texts below `root` that stand out from `face` less than small text needs.
    static QStringList slabkiNa(QQuickItem* root, const QColor& face) {
        if (!root->isVisible() || root->opacity() == 0) return {};
        QStringList weak;
        const QString text = root->property("text").toString();
        const QColor colour = root->property("color").value<QColor>();
        if (!text.isEmpty() && colour.isValid() && kontrast::vidnoshennya(colour, face) < 4.5)
            weak << QStringLiteral("%1 (%2): %3 on %4").arg(text, opysElementa(root), colour.name(), face.name());
        for (QQuickItem* child : root->childItems()) weak << slabkiNa(child, face);
        return weak;
    }

    EkranGry* gra() const {
        QQuickItem* screen = ekranGry(ruky);
        return screen ? screen->findChild<EkranGry*>(QStringLiteral("gryLogika")) : nullptr;
    }
    Scena scena() const {
        Scena s;
        s.obraz = ekranGry(ruky) ? ruky.item(QStringLiteral("scena"), ekranGry(ruky)) : nullptr;
        if (s.obraz) s.shablon = qobject_cast<Shablon*>(s.obraz->property("shablon").value<QObject*>());
        return s;
    }

    // The task card `zadacha` of the first topic, until its task screen shows. The cards are made
    // anew when the topics are read again (back from a task, after an edit), so each try finds
    // the card as it is and taps where it lies.
    // `pokyVidkryvayetsya` is called at each look while the task screen is on its way.
    void vidkrytyZadachu(int zadacha, const std::function<void()>& pokyVidkryvayetsya = {}) {
        for (int sproba = 0; sproba < 5 && !gra(); ++sproba) {
            QQuickItem* carousel = ruky.chekatyNa(QStringLiteral("karusel"));
            ASSERT_TRUE(carousel);
            auto* page = carousel->property("currentItem").value<QQuickItem*>();
            QQuickItem* card = page ? ruky.chekatyNa("zavdannya" + QString::number(zadacha), kroku, page) : nullptr;
            if (!card) continue;
            ruky.natysnuty(card->mapToScene(QPointF(card->width() / 2, card->height() / 2)));
            ruky.chekaty([&] {
                if (pokyVidkryvayetsya) pokyVidkryvayetsya();
                return gra() && gra()->shablon();
            }, 5000);
        }
        ASSERT_TRUE(ruky.chekaty([&] { return gra() && gra()->shablon(); })) << "task " << zadacha << " never showed";
    }

    // Plays the task on screen with the steps its template names, to the menu with the mark.
    void zigraty() {
        EkranGry* g = gra();
        ASSERT_TRUE(g);
        QElapsedTimer time;
        time.start();
        while (!ruky.chekaty([&] { return g->menuMark() >= 0 && ruky.item(QStringLiteral("prize"), ekranGry(ruky)); }, 100)) {
            ASSERT_LT(time.elapsed(), 120000) << "task never finished: " << g->shablonName().toStdString();
            const Scena s = scena();
            if (qobject_cast<EkranAnimacii*>(g->shablon())) continue;  // watched to its end
            const auto krok = s.shablon ? s.shablon->nastupnyiKrok() : std::nullopt;
            const auto tsil = krok ? s.tsentr(krok->tsil) : std::nullopt;
            const auto kudy = krok ? s.tsentr(krok->kudy) : std::nullopt;
            if (!tsil || !kudy) continue;
            const int version = s.shablon->versiyaObrazu();
            const QPointer<Shablon> played = s.shablon;
            if (krok->tsil != krok->kudy) ruky.tyagnuty(*tsil, *kudy);
            else ruky.natysnuty(*tsil);
            ruky.chekaty([&] { return g->menuMark() >= 0 || !played || played->versiyaObrazu() != version; }, 3000);
        }
    }

    void naTemy() {
        ruky.natysnuty(ruky.chekatyNa(QStringLiteral("nazad"), kroku, ekranGry(ruky)));
        ASSERT_TRUE(ruky.chekaty([&] { return ekranGry(ruky) == nullptr && ruky.item(QStringLiteral("EkranTem")); }));
    }

    // What is wrong with the bounds the inspector draws over the drag task on `page`, measured
    // against where the drawing puts the apple and the basket on the stage: a bounds drawn where
    // neither is, and with `vsi` either of them without its bounds. Empty when nothing is.
    QStringList vadyRamok(QQuickItem* page, bool vsi) const {
        // Looked up whether or not it lies in the window yet: the page may be sliding in.
        QQuickItem* st = page ? page->findChild<QQuickItem*>(QStringLiteral("stage")) : nullptr;
        if (!st) return {QStringLiteral("no stage")};
        const std::pair<QString, QRectF> namalovano[] = {{QStringLiteral("apple"), QRectF(270, 310, 160, 190)},
                                                        {QStringLiteral("basket"), QRectF(800, 390, 300, 170)}};
        const auto blyzko = [](const QRectF& a, const QRectF& b) {
            return std::abs(a.left() - b.left()) <= 3 && std::abs(a.right() - b.right()) <= 3
                && std::abs(a.top() - b.top()) <= 3 && std::abs(a.bottom() - b.bottom()) <= 3;
        };
        const auto opys = [](const QRectF& r) {
            return QStringLiteral("x %1-%2, y %3-%4").arg(r.left()).arg(r.right()).arg(r.top()).arg(r.bottom());
        };
        const QList<QRectF> drawn = namalovaniRamky(ruky.window->contentItem());
        QStringList vady;
        for (const QRectF& r : drawn)
            if (std::none_of(std::begin(namalovano), std::end(namalovano), [&](const auto& e) { return blyzko(r, st->mapRectToScene(e.second)); }))
                vady << "bounds drawn at " + opys(r) + " where nothing is";
        if (vsi)
            for (const auto& [id, mezha] : namalovano)
                if (std::none_of(drawn.begin(), drawn.end(), [&](const QRectF& r) { return blyzko(r, st->mapRectToScene(mezha)); }))
                    vady << "no bounds of " + id + " at " + opys(st->mapRectToScene(mezha));
        return vady;
    }

    // The window rectangles of the bounds the inspector shows below `root`.
    static QList<QRectF> namalovaniRamky(QQuickItem* root) {
        if (!root || !root->isVisible()) return {};
        QList<QRectF> found;
        if (root->objectName() == QLatin1String("mezha"))
            found << root->mapRectToScene(QRectF(0, 0, root->width(), root->height()));
        for (QQuickItem* child : root->childItems()) found << namalovaniRamky(child);
        return found;
    }

    // The colour the window shows at the scene's point (in stage units).
    QColor kolir(QPointF stage) const {
        QQuickItem* st = ruky.item(QStringLiteral("stage"), ekranGry(ruky));
        if (!st) return {};
        const QPointF at = st->mapToScene(stage) * ruky.window->devicePixelRatio();
        return ruky.window->grabWindow().pixelColor(at.toPoint());
    }
};

class Pereglyad : public Zastosunok {
protected:
    void SetUp() override {
        ParametryZapusku parametry;
        parametry.paket = zbirnyk();
        zapustyty(parametry);
        ASSERT_TRUE(ruky.chekaty([&] { return stan() && stan()->property("gotovo").toBool(); })) << "no topics";
    }
};

// The tutorial's collection, imported into the service as docs/AUTHORING.md does it: a guest
// finds it among the free collections, installs it and plays its choose-correct task.
class Pidruchnyk : public Zastosunok {};

TEST_F(Pidruchnyk, TheTutorialsCollectionInstallsFromTheServiceAndPlays) {
    ParametryZapusku parametry;
    parametry.service = qEnvironmentVariable("BRINZOLA_JOURNEY_SERVICE");
    zapustyty(parametry);
    ASSERT_TRUE(ruky.chekatyNa(QStringLiteral("formaDialog")));
    ruky.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ruky.window));
    ruky.klavisha(Qt::Key_Escape);  // on as a guest
    ASSERT_TRUE(ruky.zniklo(QStringLiteral("formaDialog")));
    QQuickItem* card = ruky.chekatyNa(QStringLiteral("kartka901"));
    ASSERT_TRUE(card);
    ruky.natysnuty(card);
    ASSERT_TRUE(ruky.chekaty([&] {
        QQuickItem* now = ruky.item(QStringLiteral("kartka901"));
        return now && now->property("ustanovleno").toBool();
    }, 60000)) << "never installed";
    ASSERT_TRUE(zhurnal::vidkrytyZadachu(ruky, 901, 0, 1));
    EXPECT_EQ(gra()->shablonName(), QStringLiteral("Shablon_1_vubor_pravilnogo"));
    zigraty();
    EXPECT_GE(gra()->menuMark(), 2);
}

// Every task of the tutorial's collection plays from the folder; the check finds nothing; the
// screens can be read and reached as every other.
TEST_F(Pereglyad, EveryTaskPlaysFromTheFolder) {
    EXPECT_TRUE(ruky.chekaty([&] { return panel() && problemy().isEmpty(); })) << spysok().toStdString();
    ruky.spokii();
    ruky.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ruky.window));
    EXPECT_TRUE(bezImen(ruky.window->contentItem()).isEmpty()) << bezImen(ruky.window->contentItem()).join('\n').toStdString();
    const QList<Kontrol> controls = kontroli(ruky.window->contentItem());
    const QStringList unreached = neDosyazhni(*ruky.window, controls);
    EXPECT_TRUE(unreached.isEmpty()) << unreached.join('\n').toStdString();
    const int tasks = int(stan()->property("temy").toList().value(0).toMap()["kartky"].toList().size());
    ASSERT_EQ(tasks, 5);
    for (int zadacha = 0; zadacha < tasks; ++zadacha) {
        SCOPED_TRACE(zadacha);
        vidkrytyZadachu(zadacha);
        zigraty();
        EXPECT_GE(gra()->menuMark(), 2) << "played without mistakes, so at least one star";
        naTemy();
    }
}

// An edit of a scene shows on the task screen at the step it is on, and an edit of the
// description on the topics screen, within the time a save takes to be seen, without a restart.
TEST_F(Pereglyad, EditsShowWhileTheTaskPlays) {
    vidkrytyZadachu(1);
    const QString scene = zbirnyk() + "/materials/scenes/orchard_choose_html_file.svg";
    const QPointF apple(450, 420);
    ASSERT_TRUE(ruky.chekaty([&] { const QColor c = kolir(apple); return c.red() > 200 && c.blue() < 100; }))
        << "the apple is not red at first";
    const Shablon* before = scena().shablon;
    ASSERT_TRUE(zapysaty(scene, prochytaty(scene).replace("#E53935", "#1E88E5")));
    EXPECT_TRUE(ruky.chekaty([&] { const QColor c = kolir(apple); return c.blue() > 200 && c.red() < 100; }, 5000))
        << "the apple never turned blue";
    EXPECT_EQ(gra()->idx(), 1) << "the same task plays on";
    EXPECT_EQ(scena().shablon, before) << "the same template plays the new scene";

    // A task's preview saved anew: the strip is told to read its tasks again, and finds a new
    // address for the picture (the old one would show the picture already drawn).
    const QString preview = zbirnyk() + "/materials/icons/preview_choose.svg";
    const auto address = [&] { return gra()->zadachi().value(1).toMap()["preview"].toString(); };
    const QString shown = address();
    QSignalSpy strip(gra(), &EkranGry::zadachaZminylasya);
    ASSERT_TRUE(zapysaty(preview, prochytaty(preview).replace("#E53935", "#1E88E5")));
    EXPECT_TRUE(ruky.chekaty([&] { return strip.count() > 0 && address() != shown; }, 5000))
        << "the strip keeps " << shown.toStdString();

    const QString opys = zbirnyk() + "/materials/tutorialu.json";
    ASSERT_TRUE(zapysaty(opys, prochytaty(opys).replace("In the orchard", "In the garden")));
    naTemy();
    EXPECT_TRUE(ruky.chekaty([&] {
        return stan()->property("temy").toList().value(0).toMap()["title"].toString() == QLatin1String("In the garden");
    }, 5000));
    EXPECT_TRUE(ruky.chekaty([&] { return pokazano(ruky.window->contentItem(), QStringLiteral("In the garden")); }, 5000))
        << "the topic's page does not show the new title";

    // A topic icon saved anew is drawn anew.
    const QString icon = zbirnyk() + "/materials/icons/topic_1.svg";
    ASSERT_TRUE(zapysaty(icon, prochytaty(icon).replace("#E53935", "#1E88E5")));
    EXPECT_TRUE(ruky.chekaty([&] {
        const QUrl shown(stan()->property("temy").toList().value(0).toMap()["ikona"].toString());
        QQuickItem* image = zDzherelom(ruky.window->contentItem(), shown);
        if (!image || image->property("status").toInt() != 1) return false;  // Image.Ready
        const QPointF centre = image->mapToScene(QPointF(image->width() / 2, image->height() / 2));
        const QColor c = ruky.window->grabWindow().pixelColor((centre * ruky.window->devicePixelRatio()).toPoint());
        return c.blue() > 200 && c.red() < 100;
    }, 5000)) << "the topic's icon never turned blue";
}

// A scene saved half-way, a missing narration and a description with a syntax error each show in
// the panel with their file; the application stays up, and once the files are whole again the
// panel is empty and the task plays.
TEST_F(Pereglyad, HalfSavedFilesShowInThePanel) {
    const QString scene = zbirnyk() + "/materials/scenes/orchard_choose_html_file.svg";
    const QString sound = zbirnyk() + "/materials/storage/audio/orchard_choose_ukr.mp3";
    const QString opys = zbirnyk() + "/materials/tutorialu.json";
    const QByteArray wholeScene = prochytaty(scene), wholeSound = prochytaty(sound), wholeOpys = prochytaty(opys);
    vidkrytyZadachu(1);

    ASSERT_TRUE(zapysaty(scene, wholeScene.left(wholeScene.size() / 2)));
    EXPECT_TRUE(ruky.chekaty([&] { return uPaneli("materials/scenes/orchard_choose_html_file.svg", ""); }, 5000))
        << spysok().toStdString();
    EXPECT_TRUE(ruky.chekaty([&] { return ruky.item(QStringLiteral("pomylkaZadachi"), ekranGry(ruky)); }, 5000))
        << "the stage does not say the scene cannot be shown";

    ASSERT_TRUE(QFile::remove(sound));
    EXPECT_TRUE(ruky.chekaty([&] { return uPaneli("materials/tutorialu.json", "orchard_choose_ukr.mp3 is missing"); }, 5000))
        << spysok().toStdString();

    ASSERT_TRUE(zapysaty(opys, wholeOpys.left(wholeOpys.indexOf("\"tasks\""))));
    EXPECT_TRUE(ruky.chekaty([&] {
        return problemy().size() == 1 && uPaneli("materials/tutorialu.json", "");
    }, 5000)) << spysok().toStdString();
    EXPECT_TRUE(ruky.item(QStringLiteral("panelProblem")));

    ASSERT_TRUE(zapysaty(scene, wholeScene));
    ASSERT_TRUE(zapysaty(sound, wholeSound));
    ASSERT_TRUE(zapysaty(opys, wholeOpys));
    EXPECT_TRUE(ruky.chekaty([&] { return problemy().isEmpty(); }, 5000)) << spysok().toStdString();
    EXPECT_TRUE(ruky.chekaty([&] { return !ruky.item(QStringLiteral("pomylkaZadachi"), ekranGry(ruky)) && scena().shablon; }, 5000));
    zigraty();
}

// The problems panel, open on a missing narration, leaves the page's title, back button, bottom
// bar and helpers free and every control of it shows its text: on the topics page and over a
// task, with the bounds switched on and off, in either language and theme.
TEST_F(Pereglyad, ThePanelLeavesThePageFreeAndShowsItsControls) {
    ASSERT_TRUE(QFile::remove(zbirnyk() + "/materials/storage/audio/orchard_choose_ukr.mp3"));
    ASSERT_TRUE(ruky.chekaty([&] { return panel() && panel()->property("vidkryta").toBool(); }, 5000)) << spysok().toStdString();
    ruky.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ruky.window));
    struct Vyglyad {
        const char* mova;
        MovaTema::Tema tema;
    };
    for (const Vyglyad vyglyad : {Vyglyad{"uk", MovaTema::Light}, Vyglyad{"en", MovaTema::Dark}}) {
        SCOPED_TRACE(vyglyad.mova);
        movaTema().zberegtyMovu(QString::fromLatin1(vyglyad.mova));
        movaTema().zberegtyTemu(vyglyad.tema);
        ASSERT_TRUE(ruky.chekaty([&] { return app->texty().movaKod() == QLatin1String(vyglyad.mova); }));
        const QString title = app->texty().value(QStringLiteral("previewTitle")).toString();
        ruky.spokii();
        QStringList vady;
        EXPECT_TRUE(ruky.chekaty([&] { return (vady = vadyPaneli(ruky.item(QStringLiteral("EkranTem")), title, {"nazad", "tema0"})).isEmpty(); }, 5000))
            << "on the topics page:\n" << vady.join('\n').toStdString();

        vidkrytyZadachu(3);
        ruky.spokii();
        ASSERT_TRUE(ruky.chekatyNa(QStringLiteral("ramkyKnopka")));
        for (const bool ramky : {false, true}) {
            SCOPED_TRACE(ramky);
            if (panel()->property("ramky").toBool() != ramky) ruky.natysnuty(ruky.item(QStringLiteral("ramkyKnopka")));
            ASSERT_TRUE(ruky.chekaty([&] { return panel()->property("ramky").toBool() == ramky; }));
            EXPECT_TRUE(ruky.chekaty([&] { return (vady = vadyPaneli(ekranGry(ruky), QString(), {"nazad", "smuga", "pomi4nyk", "task_helper"})).isEmpty(); }, 5000))
                << "over the task:\n" << vady.join('\n').toStdString();
        }
        ruky.natysnuty(ruky.item(QStringLiteral("ramkyKnopka")));
        naTemy();
    }
}

// With Ctrl held, the inspector tells what the element under the pointer is to the drag template
// and which fields accept which groups; the bounds view draws the object and the field it reacts to.
TEST_F(Pereglyad, TheInspectorTellsWhatLiesUnderThePointer) {
    vidkrytyZadachu(3);
    std::optional<QPointF> apple;
    ASSERT_TRUE(ruky.chekaty([&] { return (apple = scena().tsentr(QStringLiteral("apple"))).has_value(); }));
    ruky.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ruky.window));
    QTest::keyPress(ruky.window, Qt::Key_Control);
    QTest::mouseMove(ruky.window, apple->toPoint());
    QQuickItem* card = ruky.chekatyNa(QStringLiteral("inspektorKartka"), 5000);
    ASSERT_TRUE(card);
    const auto text = [&](const char* name) {
        QQuickItem* label = ruky.item(QString::fromLatin1(name), card);
        return label ? label->property("text").toString() : QString();
    };
    EXPECT_EQ(text("inspektorId"), QStringLiteral("#apple"));
    EXPECT_TRUE(text("inspektorDani").contains(QStringLiteral("data-obj_type=start"))) << text("inspektorDani").toStdString();
    EXPECT_TRUE(text("inspektorDani").contains(QStringLiteral("data-group_id=1")));
    EXPECT_TRUE(text("inspektorPolya").contains(QStringLiteral("basket ← 1"))) << text("inspektorPolya").toStdString();
    QTest::keyRelease(ruky.window, Qt::Key_Control);
    EXPECT_TRUE(ruky.zniklo(QStringLiteral("inspektorKartka")));

    ruky.natysnuty(ruky.chekatyNa(QStringLiteral("ramkyKnopka")));
    QStringList vady;
    EXPECT_TRUE(ruky.chekaty([&] { return (vady = vadyRamok(ekranGry(ruky), true)).isEmpty(); }, 5000)) << vady.join('\n').toStdString();

    // Opened again with the bounds on: they stay on the scene while the page slides in, and are
    // where the drawing has them once it has settled.
    naTemy();
    QStringList zsuvy;
    vidkrytyZadachu(3, [&] {
        auto* page = ruky.znaity(QStringLiteral("navigator"))->property("currentItem").value<QQuickItem*>();
        if (page && page->objectName() == QLatin1String("EkranGry") && page->findChild<QQuickItem*>(QStringLiteral("stage")))
            for (const QString& vada : vadyRamok(page, false))
                if (!zsuvy.contains(vada)) zsuvy << vada;
    });
    EXPECT_TRUE(zsuvy.isEmpty()) << "while the page slid in:\n" << zsuvy.join('\n').toStdString();
    EXPECT_TRUE(ruky.chekaty([&] { return (vady = vadyRamok(ekranGry(ruky), true)).isEmpty(); }, 5000))
        << "once the page settled:\n" << vady.join('\n').toStdString();

    // In a window of other proportions the stage is letterboxed: the bounds stay on the scene.
    ruky.window->resize(1000, 700);
    EXPECT_TRUE(ruky.chekaty([&] { return ruky.window->width() == 1000 && (vady = vadyRamok(ekranGry(ruky), true)).isEmpty(); }, 5000))
        << "in a letterboxed window:\n" << vady.join('\n').toStdString();
}

}  // namespace

int main(int argc, char** argv) { return zhurnal::zapustytyTesty(argc, argv); }
