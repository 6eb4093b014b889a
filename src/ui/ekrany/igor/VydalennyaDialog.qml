import QtQuick
import QtQuick.Controls
import Brinzola

// Asks before deleting an installed collection; closes with true to delete.
BrDialog {
    id: dialog
    property string nazva
    objectName: "vydalennya"
    title: T.delete
    contentItem: Label { text: T.deleteQuestion.arg(dialog.nazva); wrapMode: Text.Wrap }
    footer: DialogButtonBox {
        Knopka { flat: true; text: T.cancel; onClicked: dialog.zakryty(false) }
        Knopka { objectName: "tak"; flat: true; text: T.delete; onClicked: dialog.zakryty(true) }
    }
}
