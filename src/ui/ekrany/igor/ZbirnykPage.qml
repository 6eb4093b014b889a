import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// An opened collection: its card in the centre while the topics screen fades in over it.
Page {
    id: page
    property var navResult
    property int kod
    property string nazva
    property string obkladynka
    property string poshuk
    property real poyava: 0
    objectName: "ZbirnykPage"
    focus: true
    StackView.onActivated: forceActiveFocus()
    Keys.onEscapePressed: (event) => { if (temy.item) temy.item.nazad(); event.accepted = true }
    Keys.onBackPressed: (event) => { if (temy.item) temy.item.nazad(); event.accepted = true }

    Rectangle { anchors.fill: parent; color: Material.background }

    Pane {
        anchors.centerIn: parent
        width: 200
        height: 300
        padding: 0
        Material.elevation: 4
        ColumnLayout {
            anchors.fill: parent
            spacing: 4
            Image {
                Layout.fillWidth: true
                Layout.fillHeight: true
                source: page.obkladynka
                fillMode: Image.PreserveAspectCrop
            }
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 6
                text: page.nazva
                elide: Text.ElideRight
                font.pixelSize: 18
            }
            Label { Layout.leftMargin: 6; Layout.bottomMargin: 6; text: page.kod; font.pixelSize: 12 }
        }
    }

    Loader {
        id: temy
        anchors.fill: parent
        opacity: page.poyava >= 1 ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 500 } }
        // The topics screen gets its collection at creation, before it reads the package.
        Component.onCompleted: setSource("../temy/EkranTem.qml", { kod: page.kod, nazva: page.nazva, poshuk: page.poshuk })
    }

    Timer { interval: 200; running: true; onTriggered: { page.poyava = 0.5; dali.start() } }
    Timer { id: dali; interval: 500; onTriggered: page.poyava = 1 }
}
