pragma Singleton
import QtQuick

// The shared dialogs of the account screens: the error dialog for a catalogue request's code and
// a plain message dialog. Both call onClosed() once the dialog is closed.
QtObject {
    readonly property Component pomylkaComponent: Qt.createComponent("ekrany/oblikovka/PomylkaDialog.qml")
    readonly property Component messageComponent: Qt.createComponent("ekrany/oblikovka/MessageDialog.qml")

    function pokazyPomylku(code, onClosed, isPhone) {
        return Nav.dialog(pomylkaComponent, { code: code, isPhone: isPhone === true }, onClosed)
    }

    function showMessage(text, onClosed) {
        return Nav.dialog(messageComponent, { text: text }, onClosed)
    }
}
