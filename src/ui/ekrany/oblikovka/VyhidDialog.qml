import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brinzola

// Sign-out: the password of the current sign-in must be typed again; "cancel" keeps the sign-in.
BrDialog {
    id: dialog
    objectName: "vyhidDialog"
    contentItem: ColumnLayout {
        spacing: 8
        Label { text: T.signOutPrompt; wrapMode: Text.Wrap }
        PasswordField { id: parol; hint: T.passwordHint; Layout.preferredWidth: 300 }
    }
    footer: DialogButtonBox {
        Knopka { objectName: "skasuvaty"; flat: true; text: T.cancel; onClicked: dialog.zakryty(false) }
        Knopka {
            objectName: "vyity"
            flat: true
            text: T.exit
            onClicked: Oblikovka.vyiti(parol.text, function(ok) {
                if (ok) {
                    dialog.zakryty(true)
                    Dialogy.showMessage(T.signedOut)
                } else {
                    Dialogy.showMessage(T.wrongPassword)
                }
            })
        }
    }
}
