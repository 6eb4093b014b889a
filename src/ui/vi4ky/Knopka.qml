import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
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
    contentItem: IconLabel {
        spacing: knopka.spacing
        mirrored: knopka.mirrored
        display: knopka.display
        icon: knopka.icon
        text: knopka.text
        font: knopka.font
        color: knopka.kolirVmistu
    }
    Accessible.onPressAction: clicked()
}
