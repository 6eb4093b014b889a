import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A button with a Material Icons glyph before its text, both in the colour the style gives a
// button's own text (plain, flat, highlighted or disabled). The pair stays centred; too long a
// text is elided.
Button {
    id: knopka
    // The glyph's codepoint in hex, as Ikonka takes it.
    property string ikonka
    property real rozmirIkonky: 20

    readonly property color kolirVmistu: !enabled ? Material.hintTextColor
        : flat && highlighted ? Material.accentColor
        : highlighted ? Material.primaryHighlightedTextColor : Material.foreground

    contentItem: RowLayout {
        spacing: 0
        Item { Layout.fillWidth: true }
        Ikonka {
            kod: knopka.ikonka
            font.pixelSize: knopka.rozmirIkonky
            color: knopka.kolirVmistu
        }
        Label {
            visible: text !== ""
            Layout.leftMargin: 8
            // Grows no wider than the text, but may shrink (and elide) in a narrow button.
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            text: knopka.text
            font: knopka.font
            color: knopka.kolirVmistu
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Item { Layout.fillWidth: true }
    }
}
