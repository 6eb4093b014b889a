import QtQuick
import QtQuick.Controls.Material

// The frame round a control that the keyboard has reached, in the accent colour, inside its
// parent's edge (so a clipping parent keeps it). Its owner shows it for keyboard focus only:
// `visualFocus` of a control, `activeFocus` of an item that the pointer never focuses.
Rectangle {
    property bool pokazana: false
    anchors.fill: parent
    visible: pokazana
    z: 1
    color: "transparent"
    radius: 4
    border.width: 3
    border.color: Material.accentColor
}
