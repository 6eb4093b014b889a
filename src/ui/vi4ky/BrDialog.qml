import QtQuick
import QtQuick.Controls

// A modal dialog centred over the window that hands back the value it is closed with (Nav.dialog).
Dialog {
    property var navResult
    modal: true
    anchors.centerIn: parent
    width: Math.min(implicitWidth, parent ? parent.width - 40 : implicitWidth)

    function zakryty(value) {
        navResult = value
        close()
    }
}
