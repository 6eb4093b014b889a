// The contrast check reads what the eye would see from the items alone: a text's colour blended
// over every rectangle under it with the opacities of it and of its ancestors, large text held
// to 3:1, the lowest of its samples where a fill covers part of it, and texts it cannot judge
// (on a picture) or that nobody sees (under what is drawn later) left out.
#include "kontrast.h"
#include "qml_stend.h"

#include <QQuickWindow>
#include <QTest>
#include <optional>

using KontrastTest = QmlStend;

TEST_F(KontrastTest, JudgesATextByWhatLiesUnderIt) {
    struct Case {
        const char* what;
        QByteArray qml;                  // the scene: an item holding one text "Zz"
        std::optional<double> ratio;     // none when the text is left out
        bool slabkyi = false;            // under what it needs
        const char* fon = "";
    };
    const QByteArray text = R"(Text { x: 20; y: 10; text: "Zz"; font.pixelSize: 14; color: "#777777" })";
    const Case cases[] = {
        {"grey on white", "Rectangle { width: 300; height: 60; color: \"white\"; " + text + " }", 4.48, true, "#ffffff"},
        {"the same grey, large",
         "Rectangle { width: 300; height: 60; color: \"white\"; Text { text: \"Zz\"; font.pixelSize: 24; color: \"#777777\" } }",
         4.48, false, "#ffffff"},
        {"black in a half transparent item",
         R"(Item { width: 300; height: 60; opacity: 0.5
                Rectangle { anchors.fill: parent; color: "white" }
                Text { text: "Zz"; font.pixelSize: 14 } })",
         3.98, true, "#ffffff"},
        {"white, partly over a light fill, partly over black",
         R"(Rectangle { width: 300; height: 60; color: "black"
                Rectangle { width: 150; height: 60; color: "#74D6EC" }
                Text { width: 300; horizontalAlignment: Text.AlignHCenter; text: "Zz Zz Zz Zz"; font.pixelSize: 14; color: "white" } })",
         1.67, true, "#74d6ec"},
        {"on a gradient", R"(Rectangle { width: 300; height: 60
                gradient: Gradient { GradientStop { position: 0; color: "white" } GradientStop { position: 1; color: "black" } }
                )" + text + " }", std::nullopt},
        {"under an opaque rectangle", "Rectangle { width: 300; height: 60; color: \"white\"; " + text +
                                          " Rectangle { anchors.fill: parent; color: \"white\" } }", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QObject> scene = stvoryty("import QtQuick\n" + c.qml);
        ASSERT_TRUE(scene) << c.what;
        const QList<kontrast::Tekst> found = kontrast::teksty(&vikno());
        if (!c.ratio) {
            EXPECT_TRUE(found.isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(found.size(), 1) << c.what;
        EXPECT_NEAR(found[0].vidnoshennya, *c.ratio, 0.01) << c.what;
        EXPECT_EQ(found[0].fon.name(), c.fon) << c.what;
        EXPECT_EQ(kontrast::slabki(&vikno()).size(), c.slabkyi ? 1 : 0) << c.what;
    }
}
