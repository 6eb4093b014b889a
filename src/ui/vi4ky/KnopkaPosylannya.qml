import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A link in the page's text: blue (light blue on the dark theme) and underlined, a hand over it;
// for the keyboard and screen readers a link of its own, with the focus frame.
AbstractButton {
    id: posylannya
    padding: 4
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Link
    contentItem: Label {
        text: posylannya.text
        color: posylannya.Material.theme === Material.Dark ? "#82B1FF" : "#1A0DAB"
        font.underline: true
        Accessible.ignored: true
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    RamkaFokusu { pokazana: posylannya.visualFocus }
}
