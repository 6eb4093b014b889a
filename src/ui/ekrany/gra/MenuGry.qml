import QtQuick
import Brinzola
import Brinzola.Svg

// The menu over the stage: black at 45 %, shown (taking input) while the menu mark is not
// negative. The title (tapping copies ",<task index>"), repeat with the runs count, next, and the
// prize (the task's icon for the mark at twice its size) on its background.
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
    MouseArea { anchors.fill: parent; Accessible.ignored: true }

    Text {
        objectName: "nazva"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 25
        anchors.leftMargin: 80
        anchors.rightMargin: 20
        horizontalAlignment: Text.AlignHCenter
        text: stan.title
        font.family: "Roboto"
        font.pixelSize: 34
        font.bold: true
        color: "black"
        style: Text.Outline
        styleColor: "white"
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

    ScalableImageWidget {
        objectName: "button_repeat"
        x: menu.konfig.repeat_button_coordinates ? menu.konfig.repeat_button_coordinates.x : 0
        y: menu.konfig.repeat_button_coordinates ? menu.konfig.repeat_button_coordinates.y : 0
        width: implicitWidth
        height: implicitHeight
        source: menu.aktyv(menu.konfig.button_repeat)
        Text {
            id: sproby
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
        objectName: "button_next"
        x: menu.konfig.next_button_coordinates ? menu.konfig.next_button_coordinates.x : 0
        y: menu.konfig.next_button_coordinates ? menu.konfig.next_button_coordinates.y : 0
        width: implicitWidth
        height: implicitHeight
        source: menu.aktyv(menu.konfig.button_next)
        NatyskKnopka { Accessible.name: T.next; onNatysnuto: menu.stan.dali() }
    }

    ScalableImageWidget {
        objectName: "prize_bg"
        x: menu.konfig.prize_bg_coordinates ? menu.konfig.prize_bg_coordinates.x : 0
        y: menu.konfig.prize_bg_coordinates ? menu.konfig.prize_bg_coordinates.y : 0
        width: implicitWidth
        height: implicitHeight
        source: menu.aktyv(menu.konfig.prize_bg)
        // The prize's own button below says the same to screen readers and the keyboard.
        NatyskKnopka {
            activeFocusOnTab: false
            Accessible.ignored: true
            onNatysnuto: menu.stan.povtory()
        }
    }

    ScalableImageWidget {
        objectName: "prize"
        image: menu.zadacha ? IkonkyZavdan.ikonka(Math.abs(stan.menuMark), menu.zadacha.shablon) : IkonkyZavdan.ikonka(1, "")
        imageScale: 2
        width: implicitWidth
        height: implicitHeight
        x: (menu.konfig.prize_coordinates ? menu.konfig.prize_coordinates.x : 0) - width / 2
        y: (menu.konfig.prize_coordinates ? menu.konfig.prize_coordinates.y : 0) - height / 2
        NatyskKnopka {
            Accessible.name: T.prize
            Accessible.description: Opysy.ocinka(Math.abs(stan.menuMark))
            onNatysnuto: menu.stan.povtory()
        }
    }
}
