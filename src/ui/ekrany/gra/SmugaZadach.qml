import QtQuick
import QtQuick.Controls
import Brinzola
import Brinzola.Svg

// The task strip along the bottom of the stage: one 80 x 80 item per task of the topic, centred
// as a row: the current task's highlight, the task's icon for its mark, its number and, for
// homework, the house. Hovering shows the task's preview; pressing starts that task.
Item {
    id: smuga

    property var gra
    // The logic, or a quiet stand-in until the owner has handed it over: the bindings below are
    // first evaluated before the owner's `gra:` is.
    readonly property var stan: gra ? gra : zaglushka
    QtObject {
        id: zaglushka
        property var zadachi: []
        function vybratyZadachu(position) {}
    }

    ScalableImageWidget {
        anchors.fill: parent
        source: "assets/polosaIkonok.svg"
    }

    Row {
        anchors.centerIn: parent
        Repeater {
            model: smuga.stan.zadachi
            delegate: Item {
                id: item
                required property var modelData
                required property int index
                objectName: "zadacha" + index
                width: 80
                height: 80

                Rectangle {
                    anchors.centerIn: parent
                    width: 57
                    height: 80
                    color: "#62C2E0"
                    visible: item.modelData.potochna
                }
                ScalableImageWidget {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -10
                    width: implicitWidth
                    height: implicitHeight
                    image: IkonkyZavdan.ikonka(item.modelData.mark, item.modelData.shablon)
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 7
                    text: item.modelData.nomer
                    // The task's button says it with its name.
                    Accessible.ignored: true
                    font.bold: true
                    color: "#004E7A"
                }
                ScalableImageWidget {
                    visible: item.modelData.domashnye
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 9
                    width: 16
                    height: 16
                    source: visible ? (item.modelData.mark < 2 ? "assets/domik.svg" : "assets/domikGreen.svg") : ""
                }
                // Takes the press alone, so the scene under the strip never sees it.
                NatyskKnopka {
                    id: tap
                    hoverEnabled: true
                    Accessible.name: T.task + " " + item.modelData.nomer
                    Accessible.description: Opysy.razom([
                        Opysy.ocinka(item.modelData.mark),
                        Opysy.domik(item.modelData.domashnye ? (item.modelData.mark < 2 ? 1 : 2) : 0),
                        item.modelData.potochna ? T.currentTask : ""])
                    onNatysnuto: smuga.stan.vybratyZadachu(item.index)
                }
                ToolTip {
                    visible: (tap.containsMouse || tap.pressed) && item.modelData.preview !== ""
                    y: -height - 38
                    height: 64 + topPadding + bottomPadding
                    contentItem: Image {
                        source: item.modelData.preview
                        sourceSize.width: 173
                        sourceSize.height: 96
                        width: 172.5
                        height: 96
                        fillMode: Image.PreserveAspectFit
                    }
                }
            }
        }
    }
}
