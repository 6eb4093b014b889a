pragma Singleton
import QtQuick

// The interface's own colours beside the style's, each chosen per theme so that it stands out on
// that theme's page, panes and dialogs (WCAG AA: 4.5:1 for text, 3:1 for icons and large text).
// The application root sets the theme and takes its accent and primary colours from here.
QtObject {
    property bool temna: false

    // Orange: deep on the light theme (the style's orange gives white text 2.2:1), light on the dark.
    readonly property color akcent: temna ? "#FFB74D" : "#B34700"
    // Teal app bars under white text.
    readonly property color osnovnyi: "#00796B"
    // Error texts.
    readonly property color pomylka: temna ? "#FF9E96" : "#B00020"

    // Black or white, whichever stands out more on `tlo` (the two are even at a relative
    // luminance of 0.179).
    function tekstNa(tlo) {
        const kanal = (v) => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        const yaskravist = 0.2126 * kanal(tlo.r) + 0.7152 * kanal(tlo.g) + 0.0722 * kanal(tlo.b)
        return yaskravist > 0.179 ? "#000000" : "#FFFFFF"
    }
}
