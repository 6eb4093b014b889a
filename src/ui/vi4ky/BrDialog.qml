import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brinzola

// A modal dialog centred over the window that hands back the value it is closed with (Nav.dialog).
Dialog {
    id: dialog
    property var navResult
    modal: true
    // Takes the keyboard while open: Tab goes round its controls, Escape closes it.
    focus: true
    anchors.centerIn: parent
    // Its face and shadow are plain rectangles (LegkaTin): the style draws the dialog into an
    // offscreen layer through a shader, which the software renderer does not draw, and the
    // dialog's texts then stood on the dimmed page.
    background: Rectangle {
        radius: 2
        color: dialog.Material.dialogColor
        LegkaTin { vysota: 12 }
    }
    // The page behind darkens on either theme (the style's dark theme lightens it instead).
    Overlay.modal: Rectangle {
        color: dialog.Material.theme === Material.Dark ? "#99000000" : dialog.Material.backgroundDimColor
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
    // Sized from its parts' own widths. The title's elided label measures itself again at every
    // width it is given, so a width bound to the header's (or the dialog's) implicit width loops:
    // the title is measured apart.
    TextMetrics {
        id: nazvaMetrics
        text: dialog.title
        font.bold: true
        font.pixelSize: 16
    }
    readonly property real naturalWidth: Math.max(implicitContentWidth + leftPadding + rightPadding,
                                                  title === "" ? 0 : nazvaMetrics.advanceWidth + 48, implicitFooterWidth)
    width: Math.min(naturalWidth, parent ? parent.width - 40 : naturalWidth)

    // Screen readers hear the title as the dialog's name; the header's label would say it again.
    Component.onCompleted: if (header) header.Accessible.ignored = true

    function zakryty(value) {
        navResult = value
        close()
    }
}
