import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// The preview's panel of problems, over every page (it lies in the window's overlay, above the
// page's bottom bar and left of the task screen's hint helper, clear of the header's title and of
// the scene's task text, growing upwards): a button that tells how many the package check finds, and the list of
// them (file, element, message) that it opens and closes. While a task is open, the switch of the
// inspector's bounds view stands beside that button. It stays out of the scene's way: only the
// buttons and the open list take presses.
Pane {
    id: panel
    objectName: "panelProblem"
    property var problemy: []
    property bool vidkryta: problemy.length > 0
    // What the panel leaves free at the window's bottom and right edges: the page's bottom bar,
    // the hint helper.
    property real niz: 0
    property real pravoruch: 0
    // Whether a task is open, the one screen whose bounds there are to show.
    property bool zadacha: false
    // The inspector's bounds view, switched here.
    property alias ramky: ramkyKnopka.checked
    readonly property int serioznykh: problemy.filter(p => p.serious).length

    x: parent ? parent.width - pravoruch - width - 8 : 0
    y: parent ? parent.height - niz - height - 8 : 0
    width: vidkryta ? Math.min(560, parent ? parent.width - pravoruch - 16 : 560) : implicitWidth
    height: vidkryta ? Math.min(implicitHeight, parent ? parent.height * 0.45 : 300) : implicitHeight
    padding: 8
    z: 1000

    background: Rectangle {
        color: panel.Material.dialogColor
        radius: 2
        border.color: panel.serioznykh > 0 ? Barvy.pomylka : panel.Material.dividerColor
        LegkaTin { vysota: 4 }
    }

    contentItem: ColumnLayout {
        spacing: 6
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 4
            Knopka {
                id: ramkyKnopka
                objectName: "ramkyKnopka"
                visible: panel.zadacha
                flat: true
                checkable: true
                // Switched on, it reads in the accent colour.
                highlighted: checked
                text: T.inspectorBounds
            }
            Knopka {
                objectName: "problemyKnopka"
                flat: true
                text: panel.problemy.length === 0 ? T.previewNoProblems : T.previewProblems.arg(panel.problemy.length)
                Accessible.description: panel.vidkryta ? T.previewHideProblems : T.previewShowProblems
                onClicked: panel.vidkryta = panel.problemy.length > 0 && !panel.vidkryta
            }
        }
        ListView {
            id: spysok
            objectName: "problemy"
            visible: panel.vidkryta
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            clip: true
            spacing: 8
            model: panel.problemy
            ScrollBar.vertical: ScrollBar {}
            delegate: ColumnLayout {
                required property var modelData
                width: spysok.width - 12
                spacing: 0
                Label {
                    Layout.fillWidth: true
                    text: modelData.file + (modelData.element !== "" ? "  " + modelData.element : "")
                    font.bold: true
                    elide: Text.ElideMiddle
                    color: modelData.serious ? Barvy.pomylka : panel.Material.foreground
                }
                Label {
                    Layout.fillWidth: true
                    text: (modelData.serious ? "" : T.previewNote + " ") + modelData.message
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
