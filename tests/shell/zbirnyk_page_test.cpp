// An opened collection: its card flies from the tapped card in the grid to the centre while the
// page comes in, and the topics screen that fades in over it shows every SVG picture (topic icon,
// task preview and icon, houses, stars, background) through our engine and names every control.
#include "dani/pakety.h"
#include "dostupnist.h"
#include "qml_stend.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QPointer>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

namespace {
const char* const kOpys = R"({"exit_button_coordinates": "10,10", "topics": [{"name": "tema_1", "title": "Фігури", "topic_icon": "/icons/tema_1.svg",
    "topic_audiofile": "tema1", "tasks": [{"id": 1, "number": 1, "master_template_name": "Shablon_1_vubor_pravilnogo",
    "task_start_icon": "/i.svg", "preview": "/previews/1.svg", "variants": []}]}]})";
const char* const kKolo = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="18" fill="teal"/></svg>)";

class ZbirnykPageTest : public QmlStend {
protected:
    void SetUp() override {
        paket = tekaPaketu(QStandardPaths::writableLocation(QStandardPaths::CacheLocation), "987");
        for (const auto& [path, content] : {std::pair{"/tutorialu.json", kOpys}, std::pair{"/icons/tema_1.svg", kKolo},
                                            std::pair{"/previews/1.svg", kKolo}}) {
            QDir().mkpath(QFileInfo(paket + "/materials" + path).path());
            QFile file(paket + "/materials" + path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        ASSERT_TRUE(app->run());
        app->window()->resize(1366, 768);
        app->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->window()));
    }
    void TearDown() override {
        QmlStend::TearDown();
        QDir(paket).removeRecursively();
    }
    QString paket;
};

QRectF vScene(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

void ochikuvatyRect(const QRectF& actual, const QRectF& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 0.5);
    EXPECT_NEAR(actual.y(), expected.y(), 0.5);
    EXPECT_NEAR(actual.width(), expected.width(), 0.5);
    EXPECT_NEAR(actual.height(), expected.height(), 0.5);
}
}  // namespace

TEST_F(ZbirnykPageTest, TheCardFliesToTheCentreAndTheTopicsShowTheirPicturesByOurEngineAndNameTheirControls) {
    QQuickWindow* window = app->window();
    QQuickItem kartka(window->contentItem());
    kartka.setPosition(QPointF(100, 150));
    kartka.setSize(QSizeF(140, 210));
    const std::unique_ptr<QObject> vidkryvach = stvoryty(R"(
        import QtQuick
        import Brinzola
        QtObject {
            property Item kartka
            property Item page
            function vidkryty() {
                page = Nav.push(Qt.createComponent("qrc:/Brinzola/ekrany/igor/ZbirnykPage.qml"),
                                { kod: 987, nazva: "Тест", kartka: kartka })
            }
        })");
    ASSERT_TRUE(vidkryvach);
    vidkryvach->setProperty("kartka", QVariant::fromValue(&kartka));
    QMetaObject::invokeMethod(vidkryvach.get(), "vidkryty");
    // The page leaves at once when the topics screen cannot read the package.
    const QPointer<QQuickItem> page = vidkryvach->property("page").value<QQuickItem*>();
    ASSERT_TRUE(page);
    auto* polit = page->findChild<QQuickItem*>("heroPolit");
    auto* hero = page->findChild<QQuickItem*>("hero");
    ASSERT_TRUE(polit && hero);

    // It sets off from the tapped card, above the pages, while the card itself is hidden.
    EXPECT_TRUE(polit->isVisible());
    EXPECT_FALSE(hero->isVisible());
    EXPECT_FALSE(page->isAncestorOf(polit));
    ochikuvatyRect(vScene(polit), QRectF(100, 150, 140, 210));
    EXPECT_EQ(kartka.opacity(), 0);

    // It lands as the page's card, 200 x 300 in the centre, and the grid has its card back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !polit->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->x() == 0; }, 5000));
    EXPECT_TRUE(hero->isVisible());
    ochikuvatyRect(vScene(hero), QRectF((1366 - 200) / 2.0, (768 - 300) / 2.0, 200, 300));
    EXPECT_EQ(kartka.opacity(), 1);

    // The topics screen, its pictures drawn.
    QObject* stan = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        stan = page ? page->findChild<QObject*>("temyStan") : nullptr;
        return stan && stan->property("gotovo").toBool();
    }, 10000)) << (page ? "the topics did not load" : "the page left");
    SvgZobrazhennya svg;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        svg = svgZobrazhennya(window->contentItem());
        return !svg.nashi.isEmpty() && std::all_of(svg.nashi.begin(), svg.nashi.end(), [](QQuickItem* image) {
            return image->property("status").toInt() != 2;  // Loading
        });
    }, 10000));
    EXPECT_TRUE(svg.cherezQt.isEmpty()) << svg.cherezQt.join('\n').toStdString();
    QStringList shown;
    for (QQuickItem* image : svg.nashi) {
        EXPECT_EQ(image->property("status").toInt(), 1) << image->property("source").toString().toStdString();  // Ready
        shown << image->property("source").toString();
    }
    for (const char* picture : {"/icons/tema_1.svg", "/previews/1.svg", "assets/fon.svg", "assets/domikPusto.svg",
                                "assets/igry/res/zirka0.svg", "data:image/svg+xml"})
        EXPECT_TRUE(shown.filter(picture).size() > 0) << picture;
    EXPECT_EQ(bezImen(window->contentItem()), QStringList());
}
