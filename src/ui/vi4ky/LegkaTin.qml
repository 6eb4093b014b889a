import QtQuick

// A soft shadow under its parent's edge, drawn with plain rectangles. Material's own elevation
// draws its parent into an offscreen layer and blurs it with a shader, which costs a frame buffer
// and, under software GL, a compiled shader of its own for every raised control; this shadow
// costs neither. It lies below its parent and below a control's background (z -1).
Item {
    id: tin
    property real radius: 2
    // How far the parent seems to stand above what lies under it, in pixels.
    property real vysota: 2
    anchors.fill: parent
    z: -2

    Repeater {
        model: 3
        Rectangle {
            required property int index
            anchors.fill: parent
            anchors.margins: -index * tin.vysota / 3
            anchors.topMargin: -index * tin.vysota / 6
            anchors.bottomMargin: -(index + 1) * tin.vysota / 2
            radius: tin.radius + index * tin.vysota / 3
            color: Qt.rgba(0, 0, 0, 0.10 - index * 0.03)
        }
    }
}
