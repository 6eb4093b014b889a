import QtQuick
import QtQuick.Controls

// A button with a Material Icons glyph before its text, both in the colour of a button's own
// text (plain, flat, highlighted or disabled). The pair stays centred; too long a text is elided.
Knopka {
    id: knopka
    // The glyph's codepoint in hex, as Ikonka takes it.
    property string ikonka
    property real rozmirIkonky: 20

    // Measured from the parts' own sizes, laid out in what the button gives: the text takes
    // the room left after the glyph and elides only when that is less than it needs.
    contentItem: Item {
        implicitWidth: znak.implicitWidth + (napys.text !== "" ? 8 + napys.implicitWidth : 0)
        implicitHeight: Math.max(znak.implicitHeight, napys.implicitHeight)
        Row {
            anchors.centerIn: parent
            spacing: 8
            Ikonka {
                id: znak
                kod: knopka.ikonka
                font.pixelSize: knopka.rozmirIkonky
                color: knopka.kolirVmistu
            }
            Label {
                id: napys
                visible: text !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, knopka.availableWidth - znak.implicitWidth - 8))
                text: knopka.text
                font: knopka.font
                color: knopka.kolirVmistu
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }
}
