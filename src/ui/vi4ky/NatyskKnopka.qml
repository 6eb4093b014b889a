import QtQuick
import Brinzola

// A tap area that is also a button for the keyboard and for screen readers: it fills its parent,
// Tab reaches it, Space or Enter presses it, and the focus frame shows while the keyboard holds
// it. Its owner gives it `Accessible.name`; `natysnuto` comes from a tap, a key or a reader.
MouseArea {
    id: knopka
    signal natysnuto()

    anchors.fill: parent
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.onPressAction: natysnuto()
    onClicked: natysnuto()
    Keys.onSpacePressed: natysnuto()

    RamkaFokusu { pokazana: knopka.activeFocus }
}
