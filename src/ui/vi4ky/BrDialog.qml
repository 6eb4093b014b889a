import QtQuick
import QtQuick.Controls

// A modal dialog centred over the window that hands back the value it is closed with (Nav.dialog).
Dialog {
    id: dialog
    property var navResult
    modal: true
    // Takes the keyboard while open: Tab goes round its controls, Escape closes it.
    focus: true
    anchors.centerIn: parent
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
