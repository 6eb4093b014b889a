import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brinzola

// A password input with an eye button that shows or hides the text. Valid with 2 or more
// characters; the error text shows only once a validating form asks for it.
ColumnLayout {
    id: field
    property alias text: input.text
    property string hint
    property bool obscured: true
    property bool showError: false
    readonly property bool valid: Oblikovka.parolDiisnyi(input.text)
    signal accepted()
    signal textEdited()

    function focusInput() { input.forceActiveFocus() }

    spacing: 2
    RowLayout {
        PoleVvodu {
            id: input
            objectName: "password"
            Layout.fillWidth: true
            placeholderText: field.hint
            Accessible.name: field.hint
            echoMode: field.obscured ? TextInput.Password : TextInput.Normal
            onAccepted: field.accepted()
            onTextEdited: field.textEdited()
        }
        KnopkaPaneli {
            objectName: "eye"
            // visibility while hidden (tap to show), visibility_off while shown
            contentItem: Ikonka { kod: field.obscured ? "e8f4" : "e8f5" }
            Accessible.name: field.obscured ? T.showPassword : T.hidePassword
            onClicked: field.obscured = !field.obscured
        }
    }
    Label {
        objectName: "pomylkaParolyu"
        visible: field.showError && !field.valid
        text: T.password_too_small
        color: Barvy.pomylka
        font.pixelSize: 12
    }
}
