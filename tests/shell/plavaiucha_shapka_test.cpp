// The floating header over the catalogue's grid: it scrolls away with the cards and comes back
// as soon as the child scrolls back, wherever that is.
#include "qml_stend.h"

#include <QTest>

using PlavaiuchaShapkaTest = QmlStend;

TEST_F(PlavaiuchaShapkaTest, LeavesWithTheContentAndComesBackOnAScrollBack) {
    const std::unique_ptr<QObject> root = stvoryty(R"(
        import QtQuick
        import Brinzola
        Item {
            width: 400; height: 300
            GridView {
                id: grid
                objectName: "grid"
                anchors.fill: parent
                cellWidth: 100; cellHeight: 100
                model: 60
                header: Item { width: grid.width; height: 83 }
                delegate: Rectangle { width: 90; height: 90; color: "teal" }
            }
            PlavaiuchaShapka { objectName: "shapka"; flickable: grid; width: parent.width; height: 83 }
        })");
    ASSERT_TRUE(root);
    auto* grid = root->findChild<QQuickItem*>("grid");
    auto* shapka = root->findChild<QQuickItem*>("shapka");
    ASSERT_TRUE(grid && shapka);
    const qreal top = grid->property("originY").toReal();
    const qreal end = 83 + 15 * 100 - 300;  // the header and 15 rows in a view 300 high

    // Scroll positions below the top, in order, and where the header is then.
    struct Case { qreal scrolled; qreal y; };
    for (const Case& c : {Case{0, 0}, Case{40, -40}, Case{300, -83},
                          Case{260, -43},        // 40 back: 40 of the header back at once
                          Case{200, 0}, Case{900, -83}, Case{899, -82},
                          Case{end, -83}, Case{end + 60, -83}, Case{end, -83},  // past the end and back
                          Case{-50, 50}}) {      // pulled down past the top: follows the content
        grid->setProperty("contentY", top + c.scrolled);
        EXPECT_DOUBLE_EQ(shapka->y(), c.y) << "scrolled " << c.scrolled;
    }
}
