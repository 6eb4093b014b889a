import QtQuick
import QtQuick.Controls
import Brinzola

// Offers the catalogue's newer version of an installed collection; closes with true to download.
BrDialog {
    id: dialog
    property string versia
    property string obkladynka
    objectName: "onovlennya"
    title: T.updateQuestion.arg(versia)
    // The cover at the card's proportions (29 : 36), its room kept while it decodes.
    contentItem: Item {
        implicitHeight: 240
        implicitWidth: 240 * 29 / 36
        Image {
            anchors.fill: parent
            source: dialog.obkladynka
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            sourceSize.height: 240
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: dialog.obkladynka === ""
            visible: running
        }
    }
    footer: DialogButtonBox {
        Knopka { flat: true; text: T.skip; onClicked: dialog.zakryty(false) }
        KnopkaZIkonkoyu {
            objectName: "zakachaty"
            flat: true
            ikonka: "e2c4"  // file_download
            text: T.download
            onClicked: dialog.zakryty(true)
        }
    }
}
