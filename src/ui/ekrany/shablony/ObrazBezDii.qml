import QtQuick
import Brinzola

// A scene whose template the program does not play: its image only.
ObrazShablonu {
    objectName: "scena"
}
