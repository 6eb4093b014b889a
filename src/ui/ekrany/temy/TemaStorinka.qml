import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// One topic's page of the carousel: the spinning topic icon, the heading and the task cards,
// and the topic's picture above its place in the buttons row. A focus scope, so the carousel
// knows when the keyboard is on one of its controls.
FocusScope {
    id: storinka
    required property var modelData
    property real koordynata
    // The task cards' scale (ZavdannyaKartka), chosen by the screen for `mistseKartok`.
    property real masshtabKartok: 1
    // The room the task cards may take: below the heading, above the topic's picture and the
    // white strip of the buttons row.
    readonly property size mistseKartok: Qt.size(kartky.width, Math.max(0, storinka.height - 96 - 140 - kartky.y))
    signal startGry(int zavdannya)
    signal ozvuchyty()

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 10 + 82
        anchors.rightMargin: 10 + 250
        spacing: 41

        Item {
            Layout.preferredWidth: 176
            Layout.preferredHeight: 176
            Layout.alignment: Qt.AlignTop
            Rectangle {
                x: 2; y: 2
                width: 176; height: 176; radius: 88
                color: Qt.rgba(0, 0, 0, 0.26)
            }
            Rectangle {
                id: kolo
                width: 176; height: 176; radius: 88
                color: "white"
                clip: true
                Image {
                    id: ikona
                    anchors.centerIn: parent
                    source: storinka.modelData.ikona
                    scale: 0.82
                    RotationAnimation on rotation {
                        id: obert
                        running: false
                        from: 0; to: 360; duration: 1000
                        easing.type: Easing.InOutQuad
                    }
                }
            }
            NatyskKnopka {
                Accessible.name: T.topic + " " + storinka.modelData.nomer
                Accessible.description: T.listen
                onNatysnuto: {
                    obert.restart()
                    storinka.ozvuchyty()
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 16
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 19
                textFormat: Text.StyledText
                text: "<b>" + T.topicNumber.arg(storinka.modelData.nomer) + ". </b>" + storinka.modelData.title
                Accessible.name: T.topicNumber.arg(storinka.modelData.nomer) + ". " + storinka.modelData.title
                color: "black"
                font.pixelSize: 20
                maximumLineCount: 3
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Flow {
                id: kartky
                Layout.fillWidth: true
                spacing: 15
                Repeater {
                    model: storinka.modelData.kartky
                    delegate: ZavdannyaKartka {
                        masshtab: storinka.masshtabKartok
                        onStart: storinka.startGry(index)
                    }
                }
            }
        }
    }

    Image {
        x: storinka.koordynata - 40
        y: storinka.height + 78 - 96 - height - 78
        source: "image://svg/assets/igry/temy/interface_edu_app_" + storinka.modelData.nomer + ".svg"
    }
}
