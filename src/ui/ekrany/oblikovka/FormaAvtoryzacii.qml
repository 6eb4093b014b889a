import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// The sign-in form: login and password on a card, then "skip", "register" and "signin". The form
// never closes itself: `vidpovid(code)` tells its owner the outcome (an error code or null).
ColumnLayout {
    id: forma
    signal vidpovid(var code)
    signal skip()
    // Both fields show their errors once the child has typed into either of them or pressed
    // "signin", and from then on follow every change.
    property bool validating: false

    spacing: 12

    Plytka {
        Layout.alignment: Qt.AlignHCenter
        ColumnLayout {
            spacing: 8
            PoleVvodu {
                id: login
                objectName: "login"
                Layout.preferredWidth: 300
                placeholderText: T.login
                Accessible.name: T.login
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                focus: true
                onAccepted: parol.focusInput()
                onTextEdited: forma.validating = true
            }
            Label {
                objectName: "pomylkaLoginu"
                visible: forma.validating && !Oblikovka.loginDiisnyi(login.text)
                text: "__@__.__"
                color: Barvy.pomylka
                font.pixelSize: 12
            }
            PasswordField {
                id: parol
                Layout.preferredWidth: 300
                hint: T.password
                showError: forma.validating
                onTextEdited: forma.validating = true
                onAccepted: forma.uviity()
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Knopka {
            Layout.fillWidth: true
            flat: true
            text: T.skip
            onClicked: forma.skip()
        }
        Knopka {
            Layout.fillWidth: true
            flat: true
            text: T.register
            onClicked: Oblikovka.launchUrlIfParent(Oblikovka.posylannya("reiestraciya"))
        }
        Knopka {
            objectName: "signin"
            Layout.fillWidth: true
            highlighted: true
            Material.accent: Material.DeepPurple
            text: T.signin
            onClicked: forma.uviity()
        }
    }

    function uviity() {
        validating = true
        if (!Oblikovka.loginDiisnyi(login.text) || !parol.valid) return
        Oblikovka.zapytaiZbirnyky(login.text, parol.text, function(code) { forma.vidpovid(code) })
    }
}
