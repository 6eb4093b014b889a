import QtQuick
import QtQuick.Controls

// The application's button: a screen reader's Press presses it as a tap, Space and Enter do.
// Qt 6.4's buttons leave the reader's Press to a handler of the button's own and do nothing
// without one, so every button of the interface is this one (or KnopkaPaneli on an app bar).
Button {
    Accessible.onPressAction: clicked()
}
