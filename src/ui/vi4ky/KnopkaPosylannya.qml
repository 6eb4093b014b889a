import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A link in the page's text: blue (light blue on the dark theme) and underlined, a hand over it;
// for the keyboard and screen readers a link of its own, with the focus frame: Tab reaches it,
// Space, Enter or a reader's Press follows it. A plain item around the text, since Qt 6.4 puts
// its own role over the link's on a control (a button) and on a text (a label).
Item {
    id: posylannya
    property alias text: napys.text
    signal clicked()

    implicitWidth: napys.implicitWidth
    implicitHeight: napys.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onSpacePressed: clicked()

    Label {
        id: napys
        padding: 4
        color: posylannya.Material.theme === Material.Dark ? "#82B1FF" : "#1A0DAB"
        font.underline: true
        Accessible.ignored: true
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        // The link itself is the control.
        Accessible.ignored: true
        onClicked: posylannya.clicked()
    }
    RamkaFokusu { pokazana: posylannya.activeFocus }
}
