import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A text field whose hint, the field's only label, reads as text on either theme: the style
// draws it at 38 % of the text colour (2.6:1), this at 65 %.
TextField {
    placeholderTextColor: Qt.rgba(Material.foreground.r, Material.foreground.g, Material.foreground.b,
                                  Material.foreground.a * 0.65)
}
