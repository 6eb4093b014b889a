import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// The page for a route the application does not know: an empty app bar with a back button and
// "404" in the centre, with a line that says so.
Page {
    property var navResult

    header: Panel {
        RowLayout {
            anchors.fill: parent
            KnopkaPaneli {
                objectName: "back"
                visible: Nav.canPop()
                contentItem: Ikonka { kod: "e5c4" }  // arrow_back
                Accessible.name: T.back
                onClicked: Nav.maybePop()
            }
            Item { Layout.fillWidth: true }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "404"
            font.pixelSize: 48
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: T.pageMissing
            font.pixelSize: 20
        }
    }
}
