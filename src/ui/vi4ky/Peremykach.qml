import QtQuick
import QtQuick.Controls

// An on/off switch that a screen reader's Press or Toggle flips as a tap does: checked changes
// and `toggled` and `clicked` follow. Without a handler of its own Qt 6.4 flips only the checked
// state, behind the back of whatever listens for `toggled`.
Switch {
    function natysnuty() {
        toggle()
        toggled()
        clicked()
    }
    Accessible.onPressAction: natysnuty()
    Accessible.onToggleAction: natysnuty()
}
