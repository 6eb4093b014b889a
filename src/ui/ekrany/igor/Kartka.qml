import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// One collection's card: cover, progress bar, sign, stars and homework house. Installed cards
// open on a tap and offer deletion on a long press; others install on a tap; a pending card waits.
Pane {
    id: kartka
    required property int kod
    required property string nazva
    required property string obkladynka
    required property int stan
    required property int zrobleno
    required property int kilkist
    required property int zirky
    required property int domik
    required property string znak
    signal vidkryty()
    signal vstanovyty()
    signal vydalyty()

    readonly property bool ustanovleno: stan === 0
    readonly property bool chekaie: stan === 2 || stan === 3

    objectName: "kartka" + kod
    padding: 0
    Material.elevation: 3
    clip: true

    // For the keyboard and screen readers the card is one button: Space or Enter does what a tap
    // does, Delete what a long press does.
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: nazva
    Accessible.description: Opysy.razom([chekaie ? T.pleaseWait : ustanovleno ? T.installed : T.notInstalled,
                                         T.progress.arg(zrobleno).arg(kilkist), Opysy.zirky(zirky), Opysy.domik(domik)])
    function natysnuty() { if (!chekaie) ustanovleno ? vidkryty() : vstanovyty() }
    Accessible.onPressAction: natysnuty()
    Keys.onSpacePressed: natysnuty()
    Keys.onDeletePressed: if (ustanovleno) vydalyty()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: width * 36 / 29
            Image {
                anchors.fill: parent
                source: kartka.obkladynka
                fillMode: Image.PreserveAspectCrop
                opacity: kartka.ustanovleno ? 1 : 0.5
                asynchronous: true
            }
            BusyIndicator {
                anchors.centerIn: parent
                running: kartka.obkladynka === ""
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 1
            Rectangle {
                anchors.fill: parent
                color: Material.background
                Rectangle {
                    width: kartka.kilkist > 0 ? parent.width * Math.min(1, kartka.zrobleno / kartka.kilkist) : 0
                    height: parent.height
                    color: "#74D6EC"
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.top
                    anchors.topMargin: 1
                    text: kartka.zrobleno + "/" + kartka.kilkist
                    font.family: "Roboto"
                    font.pixelSize: 12
                    font.weight: Font.Medium
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 2
            Layout.rightMargin: 6
            Layout.bottomMargin: 1
            Label { text: kartka.znak; font.pixelSize: 10; Layout.leftMargin: 4 }
            Item { Layout.fillWidth: true }
            Repeater {
                model: 3
                Image {
                    required property int index
                    source: index < kartka.zirky ? "image://svg/assets/igry/res/zirka.svg" : "image://svg/assets/igry/res/zirka0.svg"
                    sourceSize: Qt.size(18, 18)
                }
            }
            Item { Layout.fillWidth: true }
            Image {
                source: ["image://svg/assets/domikPusto.svg", "image://svg/assets/domik.svg", "image://svg/assets/domikGreen.svg"][kartka.domik]
                sourceSize: Qt.size(24, 24)
            }
        }
    }

    // The pending state: a spinner over the card and the waiting text across its top.
    Rectangle {
        visible: kartka.chekaie
        anchors.left: parent.left
        anchors.right: parent.right
        height: 28
        color: Material.background
        Label {
            anchors.centerIn: parent
            width: parent.width - 8
            text: T.pleaseWait
            fontSizeMode: Text.HorizontalFit
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 18
        }
    }
    BusyIndicator {
        anchors.centerIn: parent
        running: kartka.chekaie
        visible: running
    }

    // A long press never also counts as a tap.
    MouseArea {
        anchors.fill: parent
        enabled: !kartka.chekaie
        onClicked: kartka.ustanovleno ? kartka.vidkryty() : kartka.vstanovyty()
        onPressAndHold: if (kartka.ustanovleno) kartka.vydalyty()
    }

    RamkaFokusu { pokazana: kartka.visualFocus }
}
