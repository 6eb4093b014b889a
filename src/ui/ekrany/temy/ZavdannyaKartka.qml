import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brinzola

// A task's card on a topic page: its number and kind, the homework badge, the preview picture
// and the round icon showing its mark.
Item {
    id: kartka
    required property var modelData
    required property int index
    signal start()

    objectName: "zavdannya" + index
    width: 145
    height: 84


    Plytka {
        x: 24
        width: 121
        height: 84
        padding: 0
        Material.background: "white"

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 2
            text: kartka.modelData.nomer + ". " + (kartka.modelData.teoria ? T.explanation : T.task)
            // The card's button says it with its name.
            Accessible.ignored: true
            color: "black"
            font.family: "Roboto"
            font.pixelSize: 12
        }
        Image {
            visible: kartka.modelData.domik !== 0
            x: parent.width - 18
            y: 1
            width: 16; height: 16
            sourceSize: Qt.size(16, 16)
            source: kartka.modelData.domik === 1 ? "image://svg/assets/domik.svg" : "image://svg/assets/domikGreen.svg"
        }
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 3
            width: 115; height: 64
            fillMode: Image.PreserveAspectFit
            source: kartka.modelData.preview
            asynchronous: true
        }
    }

    // Over the card, under the round button: one tap starts the task once, whichever it hits.
    // For the keyboard and screen readers the card is the one button.
    NatyskKnopka {
        Accessible.name: (kartka.modelData.teoria ? T.explanation : T.task) + " " + kartka.modelData.nomer
        Accessible.description: Opysy.razom([Opysy.ocinka(kartka.modelData.mark), Opysy.domik(kartka.modelData.domik)])
        onNatysnuto: kartka.start()
    }

    RoundButton {
        x: 0
        y: kartka.height - 10 - 49 + 10
        width: 49; height: 49
        Material.background: "white"
        icon.source: kartka.modelData.ikonka
        icon.color: "transparent"
        icon.width: 40; icon.height: 40
        focusPolicy: Qt.NoFocus
        Accessible.ignored: true
        onClicked: kartka.start()
    }

}
