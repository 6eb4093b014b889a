import QtQuick
import QtQuick.Controls.Material
import Brinzola
import Brinzola.Svg

// The menu over the stage, shown (taking input) while the menu mark is not negative: the whole
// stage dimmed with black at 45 %, and in the middle of the scene one card with the title
// (tapping copies ",<task index>") over repeat with the runs count, the prize (the task's icon
// for the mark at twice its size on its background) and next. Presses on the scene stop at the
// dimming; the owner keeps its strip (the bottom `vilnoZnyzu`) and its helper above it usable.
Rectangle {
    id: menu

    property var gra
    // The logic, or a quiet stand-in until the owner has handed it over: the bindings below are
    // first evaluated before the owner's `gra:` is.
    readonly property var stan: gra ? gra : zaglushka
    QtObject {
        id: zaglushka
        property int menuMark: -1
        property var konfig: ({})
        property var zadachi: []
        property int idx: 0
        property string title: ""
        property int trials: 0
        property string obmen: ""
        function povtory() {}
        function dali() {}
    }
    signal skopiyovano(string text)
    // The height along the bottom whose presses go through to what lies under the menu.
    property real vilnoZnyzu: 0

    readonly property bool pokazane: stan.menuMark >= 0
    readonly property var konfig: stan.konfig
    readonly property var zadacha: stan.zadachi.length > stan.idx ? stan.zadachi[stan.idx] : null

    // Pictures of the configuration map are asset names or their "qrc:/" URLs.
    function aktyv(value) { return value ? String(value).replace(/^qrc:\//, "") : "" }

    color: "#73000000"
    opacity: pokazane ? 1 : 0
    // Hidden, it is gone for screen readers and the Tab key too.
    visible: opacity > 0
    enabled: pokazane
    Behavior on opacity { NumberAnimation { duration: 500 } }

    // The game behind does not take input while shown; not a control.
    MouseArea {
        anchors.fill: parent
        anchors.bottomMargin: menu.vilnoZnyzu
        Accessible.ignored: true
    }

    Rectangle {
        objectName: "kartkaMenu"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -menu.vilnoZnyzu / 2
        width: ryad.width + 64
        height: nazva.height + ryad.height + 72
        radius: 28
        color: menu.Material.dialogColor
        LegkaTin { radius: 28; vysota: 8 }

        Text {
            id: nazva
            objectName: "nazva"
            anchors.top: parent.top
            anchors.topMargin: 24
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            text: stan.title
            font.family: "Roboto"
            font.pixelSize: 32
            font.bold: true
            color: menu.Material.foreground
            elide: Text.ElideRight
            NatyskKnopka {
                Accessible.name: T.copyPlace
                Accessible.description: stan.title
                onNatysnuto: {
                    kopiya.text = stan.obmen
                    kopiya.selectAll()
                    kopiya.copy()
                    menu.skopiyovano(stan.obmen)
                }
            }
            TextEdit { id: kopiya; visible: false }
        }

        Row {
            id: ryad
            anchors.top: nazva.bottom
            anchors.topMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 40

            ScalableImageWidget {
                objectName: "button_repeat"
                anchors.verticalCenter: parent.verticalCenter
                width: implicitWidth
                height: implicitHeight
                source: menu.aktyv(menu.konfig.button_repeat)
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 10
                    text: T.tries.arg(stan.trials)
                    // The button's description says it.
                    Accessible.ignored: true
                    font.pixelSize: 18
                    font.bold: true
                    // On the picture's white label.
                    color: "#004E7A"
                }
                NatyskKnopka { Accessible.name: T.repeat; Accessible.description: T.tries.arg(stan.trials); onNatysnuto: menu.stan.povtory() }
            }

            ScalableImageWidget {
                objectName: "prize_bg"
                width: implicitWidth
                height: implicitHeight
                source: menu.aktyv(menu.konfig.prize_bg)
                // The prize's own button below says the same to screen readers and the keyboard.
                NatyskKnopka {
                    activeFocusOnTab: false
                    Accessible.ignored: true
                    onNatysnuto: menu.stan.povtory()
                }

                ScalableImageWidget {
                    objectName: "prize"
                    anchors.centerIn: parent
                    image: menu.zadacha ? IkonkyZavdan.ikonka(Math.abs(stan.menuMark), menu.zadacha.shablon) : IkonkyZavdan.ikonka(1, "")
                    imageScale: 2
                    width: implicitWidth
                    height: implicitHeight
                    NatyskKnopka {
                        Accessible.name: T.prize
                        Accessible.description: Opysy.ocinka(Math.abs(stan.menuMark))
                        onNatysnuto: menu.stan.povtory()
                    }
                }
            }

            ScalableImageWidget {
                objectName: "button_next"
                anchors.verticalCenter: parent.verticalCenter
                width: implicitWidth
                height: implicitHeight
                source: menu.aktyv(menu.konfig.button_next)
                NatyskKnopka { Accessible.name: T.next; onNatysnuto: menu.stan.dali() }
            }
        }
    }
}
