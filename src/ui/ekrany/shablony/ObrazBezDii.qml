import QtQuick
import Brinzola

// A scene whose template the program does not play: its image only.
Item {
    id: view

    property var logika: null

    ObrazShablonu {
        objectName: "scena"
        anchors.fill: parent
        shablon: view.logika
    }
}
