import QtQuick
import QtQuick.Controls

// One of several choices (a radio button) that a screen reader's Press or Toggle chooses as a
// tap does: a choice already made stays made, and `clicked` follows either way.
RadioButton {
    function natysnuty() {
        if (!checked) {
            toggle()
            toggled()
        }
        clicked()
    }
    Accessible.onPressAction: natysnuty()
    Accessible.onToggleAction: natysnuty()
}
