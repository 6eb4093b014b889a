import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// The home page: the catalogue of collections.
Page {
    id: ekran
    property var navResult

    header: ToolBar {
        Material.elevation: 1
        RowLayout {
            anchors.fill: parent
            Label {
                objectName: "title"
                text: T.title
                font.pixelSize: 22
                font.bold: true
                Layout.leftMargin: 16
            }
            Item { Layout.fillWidth: true }
            MenuMov { Layout.rightMargin: ekran.width * 0.05 }
        }
    }
}
