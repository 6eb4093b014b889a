import QtQuick
import Brinzola

// The view of the tap templates (choose-correct `EkranVybirPravilno` and multi-touch
// `EkranBagatoDotykiv`): the scene fitted to the stage, presses (not releases) handed to the
// template and let through to what lies behind, and the helper with the hint hand.
Item {
    id: view

    property var logika: null  // VybirPravilno or BagatoDotykiv

    ObrazShablonu {
        objectName: "scena"
        anchors.fill: parent
        shablon: view.logika

        MouseArea {
            anchors.fill: parent
            onPressed: (mouse) => {
                if (view.logika) view.logika.natysk(mouse.x, mouse.y)
                mouse.accepted = false
            }
        }
    }

    Pomi4nyk {
        logika: view.logika
    }
}
