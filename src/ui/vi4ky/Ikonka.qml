import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// One glyph of the Material Icons font, chosen by its codepoint in hex ("e5c4" is the back
// arrow). It takes the text colour of the control it sits in, like any label. Screen readers
// skip it: the control around it carries the name.
Label {
    property string kod

    text: kod === "" ? "" : String.fromCodePoint(parseInt(kod, 16))
    font.family: "Material Icons"
    font.pixelSize: 24
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
