import QtQuick
import QtQuick.Controls.Material

// The frame round a control that the keyboard has reached, inside its parent's edge (so a
// clipping parent keeps it): a band of the accent colour and, within it, a line of the page's
// colour, so one of the two stands out on a picture of any colour on either theme. Its owner
// shows it for keyboard focus only: `visualFocus` of a control, `activeFocus` of an item that
// the pointer never focuses.
Rectangle {
    property bool pokazana: false
    anchors.fill: parent
    visible: pokazana
    z: 1
    color: "transparent"
    radius: 4
    border.width: 4
    border.color: Material.accentColor

    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: 2
        color: "transparent"
        border.width: 2
        border.color: Material.backgroundColor
    }
}
