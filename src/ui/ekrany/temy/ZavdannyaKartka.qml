import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// A task's card on a topic page: its number and kind beside the homework badge, the preview
// picture and the round icon showing its mark. Drawn at `masshtab` times its smallest size
// (a cell of 145 x 84), as large as the page has room for.
Item {
    id: kartka
    required property var modelData
    required property int index
    property real masshtab: 1
    // The round icon grows half as fast, so it leaves more of the preview in view.
    readonly property real masshtabIkonky: 1 + (masshtab - 1) / 2
    signal start()

    objectName: "zavdannya" + index
    width: 145 * masshtab
    height: 84 * masshtab

    Plytka {
        x: 24 * kartka.masshtab
        width: 121 * kartka.masshtab
        height: kartka.height
        padding: 0
        Material.background: "white"

        // The label and the badge side by side, so a long label is cut short instead of running
        // under the badge.
        RowLayout {
            id: shapka
            anchors.horizontalCenter: parent.horizontalCenter
            y: 2 * kartka.masshtab
            width: Math.min(implicitWidth, parent.width - 8)
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: kartka.modelData.nomer + ". " + (kartka.modelData.teoria ? T.explanation : T.task)
                // The card's button says it with its name.
                Accessible.ignored: true
                elide: Text.ElideRight
                color: "black"
                font.family: "Roboto"
                font.pixelSize: Math.max(14, Math.round(11 * kartka.masshtab))
            }
            Image {
                visible: kartka.modelData.domik !== 0
                Layout.preferredWidth: 16 * kartka.masshtab
                Layout.preferredHeight: 16 * kartka.masshtab
                sourceSize: Qt.size(Layout.preferredWidth, Layout.preferredHeight)
                source: kartka.modelData.domik === 1 ? "image://svg/assets/domik.svg" : "image://svg/assets/domikGreen.svg"
            }
        }
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 3 * kartka.masshtab
            width: 115 * kartka.masshtab
            height: parent.height - shapka.y - shapka.height - 5 * kartka.masshtab
            fillMode: Image.PreserveAspectFit
            source: kartka.modelData.preview
            sourceSize.width: width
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

    // Centred on the card's left edge.
    RoundButton {
        x: 24 * kartka.masshtab - width / 2
        y: kartka.height - height
        width: 49 * kartka.masshtabIkonky
        height: width
        Material.background: "white"
        icon.source: kartka.modelData.ikonka
        icon.color: "transparent"
        icon.width: 40 * kartka.masshtabIkonky
        icon.height: 40 * kartka.masshtabIkonky
        focusPolicy: Qt.NoFocus
        Accessible.ignored: true
        onClicked: kartka.start()
    }
}
