import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Brinzola

// The application's button: a screen reader's Press presses it as a tap, Space and Enter do.
// Qt 6.4's buttons leave the reader's Press to a handler of the button's own and do nothing
// without one, so every button of the interface is this one (or KnopkaPaneli on an app bar).
Button {
    id: knopka
    // The colour of its text and glyph: the style's, but on a raised highlighted button black or
    // white, whichever stands out on the accent (the style keeps white on the dark theme's
    // light accent).
    readonly property color kolirVmistu: !enabled ? Material.hintTextColor
        : flat && highlighted ? Material.accentColor
        : highlighted ? Barvy.tekstNa(Material.accentColor) : Material.foreground

    icon.color: kolirVmistu
    // Words as they are written, on every button alike: the style's capitals reached only the
    // buttons that draw their text through it, and a child who is learning to read knows the
    // small letters better.
    font.capitalization: Font.MixedCase
    contentItem: IconLabel {
        spacing: knopka.spacing
        mirrored: knopka.mirrored
        display: knopka.display
        icon: knopka.icon
        text: knopka.text
        font: knopka.font
        color: knopka.kolirVmistu
    }
    // Its face and shadow are plain rectangles (LegkaTin): the style draws a raised button into an
    // offscreen layer through a shader, which the software renderer does not draw, and the
    // button's white or black text then stood on the page alone.
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: knopka.Material.buttonHeight
        radius: 2
        color: !knopka.enabled ? knopka.Material.buttonDisabledColor
             : knopka.highlighted ? knopka.Material.highlightedButtonColor : knopka.Material.buttonColor
        LegkaTin { visible: knopka.enabled && !knopka.flat; vysota: knopka.down ? 6 : 2 }
        Ripple {
            clipRadius: 2
            width: parent.width
            height: parent.height
            pressed: knopka.pressed
            anchor: knopka
            active: knopka.enabled && (knopka.down || knopka.visualFocus || knopka.hovered)
            color: knopka.flat && knopka.highlighted ? knopka.Material.highlightedRippleColor : knopka.Material.rippleColor
        }
    }
    Accessible.onPressAction: clicked()
}
