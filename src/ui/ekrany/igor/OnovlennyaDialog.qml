import QtQuick
import QtQuick.Controls
import Brinzola

// Offers the catalogue's newer version of an installed collection; closes with true to download.
BrDialog {
    id: dialog
    property string versia
    property string obkladynka
    objectName: "onovlennya"
    title: "Скачати оновлену версію? " + versia
    contentItem: Image {
        source: dialog.obkladynka
        fillMode: Image.PreserveAspectFit
        sourceSize.height: 240
    }
    footer: DialogButtonBox {
        Button { flat: true; text: T.skip; onClicked: dialog.zakryty(false) }
        KnopkaZIkonkoyu {
            objectName: "zakachaty"
            flat: true
            ikonka: "e2c4"  // file_download
            text: "Закачати"
            onClicked: dialog.zakryty(true)
        }
    }
}
