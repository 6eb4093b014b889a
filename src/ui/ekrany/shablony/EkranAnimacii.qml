import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brinzola

// A narrated animation on the stage: every object in list order (later ones on top), each at the
// transform and opacity `logika` gives for the clock, a layer that takes the stage's input, and
// the play/pause button.
Item {
    id: view
    property var logika  // EkranAnimacii
    width: 1366
    height: 768

    Repeater {
        model: view.logika ? view.logika.objekty : []
        ObrazObjekta {
            required property var modelData
            objekt: modelData
            x: modelData.ramka.x
            y: modelData.ramka.y
            width: modelData.ramka.width
            height: modelData.ramka.height
            opacity: modelData.opacity
            transform: Matrix4x4 { matrix: modelData.matrix }
            // No layer: an object that starts hidden (opacity 0) would keep an empty layer and
            // never show when it appears. The image item keeps its painting between ticks.
        }
    }

    // Takes the stage's presses while the animation plays; not a control.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
    }

    // Below the task screen's back button, so both stay within reach. Drawn as on the light
    // theme on either: it stands on the scene's picture, which the theme leaves light (the dark
    // theme's white glyph on a pale sky was hard to see).
    RoundButton {
        objectName: "animacia_play_pause"
        Material.theme: Material.Light
        x: 14
        y: 96
        width: 64
        height: 64
        // pause while it runs, play_arrow while it stands
        contentItem: Ikonka { kod: view.logika && view.logika.ide ? "e034" : "e037"; font.pixelSize: 36 }
        Accessible.name: view.logika && view.logika.ide ? T.pause : T.play
        Accessible.onPressAction: clicked()
        onClicked: view.logika.toggleAnimacia()
    }
}
