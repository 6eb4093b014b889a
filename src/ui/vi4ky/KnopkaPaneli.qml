import QtQuick
import QtQuick.Controls

// A tool bar button that a screen reader's Press presses, as Knopka is for plain buttons.
ToolButton {
    Accessible.onPressAction: clicked()
}
