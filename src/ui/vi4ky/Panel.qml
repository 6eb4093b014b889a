import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brinzola

// An app bar: Material's tool bar with its shadow drawn by `LegkaTin` instead of an offscreen layer.
ToolBar {
    id: panel
    background: Rectangle {
        implicitHeight: 48
        color: panel.Material.toolBarColor
        LegkaTin { radius: 0; vysota: 3 }
    }
}
