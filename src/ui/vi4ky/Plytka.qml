import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brinzola

// A raised pane: Material's pane with its shadow drawn by `LegkaTin` instead of an offscreen layer.
Pane {
    id: plytka
    // How far it seems to stand above the page, in pixels.
    property real vysota: 2
    background: Rectangle {
        color: plytka.Material.backgroundColor
        radius: 2
        LegkaTin { vysota: plytka.vysota }
    }
}
