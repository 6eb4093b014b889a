import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brinzola

// The preview's inspector over the task screen (in the window's overlay, taking no input): with
// Ctrl held, a card by the pointer tells what the scene element under it is to the template; with
// `ramky` on, the bounds of every element the template reacts to are drawn.
Item {
    id: inspektor
    objectName: "inspektor"
    property alias ekran: stan.ekran
    property bool ramky: false
    readonly property var obyekt: stan.obyekt
    enabled: false
    anchors.fill: parent
    z: 999

    InspektorStan { id: stan; objectName: "inspektorStan" }

    // The scene changes as it is played: the bounds follow it while they are shown.
    Timer {
        interval: 250
        repeat: true
        running: inspektor.ramky && stan.ekran !== null
        onTriggered: stan.onovyty()
    }

    // Drawn inside the scene's own item, so that they move and scale with it: while the page
    // slides in, on a stage letterboxed in the window.
    Item {
        parent: stan.scena
        visible: inspektor.ramky
        enabled: false
        z: 999

        Repeater {
            model: inspektor.ramky ? stan.mezhi : []
            delegate: Rectangle {
                required property var modelData
                objectName: "mezha"
                x: modelData.x
                y: modelData.y
                width: modelData.width
                height: modelData.height
                color: "transparent"
                border.width: 2
                border.color: modelData.rol === "field" ? "#1565C0" : modelData.rol === "check" ? "#2E7D32" : "#C62828"
            }
        }
    }

    Pane {
        objectName: "inspektorKartka"
        visible: stan.ctrl && stan.obyekt.id !== undefined
        x: Math.min(stan.pozytsiya.x + 16, inspektor.width - width - 4)
        y: Math.min(stan.pozytsiya.y + 16, inspektor.height - height - 4)
        padding: 8
        background: Rectangle { color: inspektor.Material.dialogColor; border.color: inspektor.Material.dividerColor; radius: 2 }
        Column {
            spacing: 2
            Label { objectName: "inspektorId"; text: "#" + (stan.obyekt.id || ""); font.bold: true }
            Label { text: T["inspector_" + (stan.obyekt.rol || "none")] }
            Label { visible: (stan.obyekt.klas || "") !== ""; text: "class=" + (stan.obyekt.klas || "") }
            Label { objectName: "inspektorDani"; visible: text !== ""; text: stan.obyekt.dani || "" }
            Label {
                objectName: "inspektorPolya"
                visible: (stan.obyekt.polya || "") !== ""
                text: T.inspectorFields.arg(stan.obyekt.polya || "")
            }
        }
    }
}
