import QtQuick
import QtQuick.Controls
import Brinzola

// A message with one "OK" button.
BrDialog {
    id: dialog
    property string text
    objectName: "message"
    title: T.message
    contentItem: Label { text: dialog.text; wrapMode: Text.Wrap }
    footer: DialogButtonBox {
        Knopka { objectName: "ok"; flat: true; text: "OK"; onClicked: dialog.zakryty() }
    }
}
