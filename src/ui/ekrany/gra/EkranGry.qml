import QtQuick
import QtQuick.Controls
import Brinzola
import Brinzola.Svg

// The task screen: the stage of 1366 x 768 units scaled to fit the window and centred on
// blue-grey. From bottom to top: the scene area (the current variant's template view), the task
// strip, the helper character, the subtitles, the menu overlay, and the back button.
// Pushed with the topics screen's configuration map, the materials folder, the title, the start
// task and the topic's tasks (JSON object texts); pops with true after the topic's last task.
Item {
    id: ekran
    objectName: "EkranGry"

    property var ekranGryUI: ({})
    property string teka: ""
    property string nazva: ""
    property int startovyi: 0
    property var zavdannya: []
    property var navResult

    EkranGryLogika {
        id: logika
        objectName: "gryLogika"
        onZakryty: (result) => Nav.pop(result)
    }

    Component.onCompleted: {
        if (!logika.vidkrytyZJson(ekranGryUI, teka, nazva, startovyi, zavdannya)) Nav.pop()
    }
    StackView.onDeactivated: logika.deaktyvovano()
    StackView.onActivated: forceActiveFocus()
    // Escape leaves the way the back button does, with its sound.
    focus: true
    Keys.onEscapePressed: (event) => { logika.nazad(); event.accepted = true }
    Keys.onBackPressed: (event) => { logika.nazad(); event.accepted = true }

    Rectangle {
        anchors.fill: parent
        color: "#607D8B"
    }

    Item {
        id: stage
        objectName: "stage"
        width: 1366
        height: 768
        transformOrigin: Item.TopLeft
        scale: Math.min(ekran.width / width, ekran.height / height)
        x: (ekran.width - width * scale) / 2
        y: (ekran.height - height * scale) / 2
        clip: true

        Rectangle {
            anchors.fill: parent
            color: "white"
        }

        Loader {
            id: scena
            anchors.fill: parent
            source: ekran.pereglyad(logika.shablonName)
            onLoaded: item.logika = Qt.binding(() => logika.shablon)
        }

        // A task or scene that cannot be played says so on the stage; the strip, the back
        // button and the menu's "next" and "repeat" above it keep working.
        Rectangle {
            objectName: "pomylkaZadachi"
            anchors.fill: parent
            visible: logika.pomylka !== ""
            color: "white"
            // Only keeps presses from the scene below; not a control.
            MouseArea { anchors.fill: parent; Accessible.ignored: true }
            Column {
                anchors.centerIn: parent
                width: 800
                spacing: 16
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: 30
                    color: "#004E7A"
                    text: T.taskNotShown
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: 18
                    color: "#607D8B"
                    text: logika.pomylka
                }
            }
        }

        SmugaZadach {
            id: smuga
            objectName: "smuga"
            anchors.bottom: parent.bottom
            width: parent.width
            height: 80
            gra: logika
        }

        Pomi4nykZliva {
            id: pomi4nyk
            objectName: "task_helper"
            x: 64 - width / 2
            y: 614 - height / 2
            nerukhomyi: logika.pomi4nykNerukhomyi
            kadr: logika.helperFrame
        }

        Suprovid_tekstu {
            visible: logika.suprovid
            uvimkneno: logika.suprovid
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 150
            anchors.rightMargin: 150
            anchors.bottomMargin: 100
            height: 120
        }

        // The menu dims everything under it alike, the helpers and the strip too; the strip and
        // the helper stay usable through it.
        MenuGry {
            objectName: "menuGry"
            anchors.fill: parent
            gra: logika
            vilnoZnyzu: smuga.height
            onSkopiyovano: (text) => snack.pokazaty(text + "\n is copied!")
        }

        // The helper's tap opens and closes the menu: above the menu, over the helper.
        Item {
            x: pomi4nyk.x
            y: pomi4nyk.y
            width: pomi4nyk.width
            height: pomi4nyk.height
            NatyskKnopka { Accessible.name: T.helperMenu; onNatysnuto: logika.peremknutyMenu() }
        }

        ScalableImageWidget {
            objectName: "nazad"
            x: 0
            y: 10
            width: implicitWidth
            height: implicitHeight
            source: "assets/fonNazad.svg"
            // Controls over the scene take the press alone: it never reaches the scene below.
            NatyskKnopka { Accessible.name: T.back; onNatysnuto: logika.nazad() }
        }

        Rectangle {
            id: snack
            function pokazaty(text) {
                snackText.text = text
                opacity = 1
                snackTimer.restart()
            }
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 90
            width: snackText.implicitWidth + 32
            height: snackText.implicitHeight + 20
            radius: 4
            color: "#323232"
            opacity: 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
            Text {
                id: snackText
                anchors.centerIn: parent
                color: "white"
            }
            Timer {
                id: snackTimer
                interval: 2500
                onTriggered: snack.opacity = 0
            }
        }
    }

    // The view of a template name: the tap templates share one, drag-and-drop and animation have
    // their own, any other name shows the scene without play.
    function pereglyad(name) {
        if (name === "") return ""
        if (name === "Shablon_1_vubor_pravilnogo" || name === "Shablon_3_multitach")
            return "../shablony/EkranDotyku.qml"
        if (name === "Shablon_2_drag_and_drop" || name === "Shablon_5_drag_and_drop")
            return "../shablony/EkranTyagnyKydai.qml"
        if (name.indexOf("anim") >= 0) return "../shablony/EkranAnimacii.qml"
        return "../shablony/ObrazBezDii.qml"
    }
}
