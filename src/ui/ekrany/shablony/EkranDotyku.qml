import QtQuick
import Brinzola

// The view of the tap templates (choose-correct `EkranVybirPravilno` and multi-touch
// `EkranBagatoDotykiv`): the scene fitted to the stage, presses (not releases) handed to the
// template and let through to what lies behind, and the helper with the hint hand.
Item {
    id: view

    property var shablon: null

    ObrazShablonu {
        objectName: "scena"
        anchors.fill: parent
        shablon: view.shablon

        MouseArea {
            anchors.fill: parent
            onPressed: (mouse) => {
                if (view.shablon) view.shablon.natysk(mouse.x, mouse.y)
                mouse.accepted = false
            }
        }
    }

    Pomi4nyk {
        anchors.fill: parent
        pyka: view.shablon ? view.shablon.pyka : null
        onHelperTapped: if (view.shablon) view.shablon.clickOsnovHelper()
        onFlightEnded: if (view.shablon) view.shablon.pykaTransEnd()
        onFadeEnded: if (view.shablon) view.shablon.pykaOpacityEnd()
    }
}
