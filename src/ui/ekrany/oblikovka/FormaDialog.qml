import QtQuick
import QtQuick.Controls
import Brinzola

// The sign-in form inside a dialog; `vidpovid(code)` reports each sign-in attempt.
BrDialog {
    id: dialog
    signal vidpovid(var code)
    objectName: "formaDialog"
    title: T.signin
    closePolicy: Popup.CloseOnEscape
    contentItem: FormaAvtoryzacii {
        onVidpovid: (code) => dialog.vidpovid(code)
        onSkip: dialog.zakryty()
    }
}
