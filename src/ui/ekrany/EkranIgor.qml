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
        Material.foreground: "white"
        RowLayout {
            anchors.fill: parent
            Label {
                objectName: "title"
                text: T.title
                font.pixelSize: 26
                font.bold: true
                Layout.leftMargin: 16
            }
            Item { Layout.fillWidth: true }
            MenuMov { Layout.rightMargin: ekran.width * 0.05 }
            ToolButton {
                objectName: "profile"
                text: "\u263A"
                font.pixelSize: 26
                ToolTip.visible: hovered
                ToolTip.text: T.profile
                Accessible.name: T.profile
                Layout.rightMargin: 8
                onClicked: Nav.push(Qt.createComponent("oblikovka/SignInDemo.qml"), {}, null)
            }
        }
    }

    // The grade and subject filters over the grid of collections.
    RowLayout {
        id: filters
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        height: 83
        spacing: 16
        Repeater {
            model: [T.class, T.subject]
            delegate: ColumnLayout {
                required property string modelData
                Label { text: modelData; font.family: "Roboto" }
                ComboBox { Layout.preferredWidth: 200; font.family: "Roboto" }
            }
        }
    }
}
