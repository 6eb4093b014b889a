import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// The "UA" and "EN" language buttons of the app bars; screen readers hear each language's own name.
// The chosen one is bold and underlined; no circle follows the pointer over them, since one
// left on the other language (where the pointer rests after a tap on the app bar) read as the
// choice.
RowLayout {
    property color textColor: "white"
    spacing: 4
    Repeater {
        model: [{ label: "UA", code: "uk", nazva: "Українська" }, { label: "EN", code: "en", nazva: "English" }]
        delegate: KnopkaPaneli {
            required property var modelData
            objectName: "mova" + modelData.label
            text: modelData.label
            Accessible.name: modelData.nazva
            Accessible.description: T.language
            Material.foreground: textColor
            font.bold: MovaTema.movaKod === modelData.code
            font.underline: MovaTema.movaKod === modelData.code
            hoverEnabled: false
            onClicked: MovaTema.zberegtyMovu(modelData.code)
        }
    }
}
