import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// The "UA" and "EN" language buttons of the app bars.
RowLayout {
    property color textColor: "white"
    spacing: 4
    Repeater {
        model: [{ label: "UA", code: "uk" }, { label: "EN", code: "en" }]
        delegate: ToolButton {
            required property var modelData
            objectName: "mova" + modelData.label
            text: modelData.label
            Material.foreground: textColor
            font.bold: MovaTema.movaKod === modelData.code
            onClicked: MovaTema.zberegtyMovu(modelData.code)
        }
    }
}
