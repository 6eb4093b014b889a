import QtQuick
import QtQuick.Controls

// A short message at the bottom of the window that goes away by itself.
Popup {
    id: snack
    property string text
    x: (parent.width - width) / 2
    y: parent.height - height - 24
    padding: 14
    closePolicy: Popup.CloseOnPressOutside
    background: Rectangle { color: "#323232"; radius: 4 }
    contentItem: Label { text: snack.text; color: "white"; wrapMode: Text.Wrap }
    Timer { running: snack.opened; interval: 4000; onTriggered: snack.close() }
    onClosed: destroy()
}
