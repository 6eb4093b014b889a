import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Brinzola

// One of the filter menus: Material's raised menu, its shadow drawn without an offscreen layer.
ComboBox {
    id: menu
    font.family: "Roboto"
    // A screen reader's Press opens the list as a tap does.
    Accessible.onPressAction: popup.open()

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: menu.Material.buttonHeight
        radius: 2
        color: menu.Material.dialogColor

        LegkaTin { vysota: menu.pressed ? 6 : 2 }

        Ripple {
            width: parent.width
            height: parent.height
            clip: true
            clipRadius: 2
            pressed: menu.pressed
            anchor: menu
            active: menu.pressed || menu.visualFocus || menu.hovered
            color: menu.Material.rippleColor
        }
    }
}
