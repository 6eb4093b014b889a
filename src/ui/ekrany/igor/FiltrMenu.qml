import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Brinzola

// One of the filter menus: Material's raised menu, its shadow drawn without an offscreen layer.
ComboBox {
    id: filtr
    font.family: "Roboto"
    // A screen reader's Press opens the list as a tap does, and chooses an entry of it: the
    // style's own entries, as every control of Qt 6.4, do nothing on it.
    Accessible.onPressAction: popup.open()
    delegate: MenuItem {
        required property int index
        required property string modelData
        width: ListView.view.width
        text: modelData
        // The chosen entry in bold, in the text colour: an accent-coloured text did not stand
        // out on the highlight that marks it while the list is open.
        font.bold: filtr.currentIndex === index
        highlighted: filtr.highlightedIndex === index
        hoverEnabled: filtr.hoverEnabled
        Accessible.onPressAction: clicked()
    }

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: filtr.Material.buttonHeight
        radius: 2
        color: filtr.Material.dialogColor

        LegkaTin { vysota: filtr.pressed ? 6 : 2 }

        Ripple {
            width: parent.width
            height: parent.height
            clip: true
            clipRadius: 2
            pressed: filtr.pressed
            anchor: filtr
            active: filtr.pressed || filtr.visualFocus || filtr.hovered
            color: filtr.Material.rippleColor
        }
    }
}
