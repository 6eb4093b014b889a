import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// Settings: theme, interface language and subtitles; every choice takes effect at once.
Page {
    id: page
    property var navResult
    objectName: "EkranOpcii"

    EkranOpciiStan { id: stan }

    header: ToolBar {
        Material.elevation: 1
        Material.foreground: "white"
        RowLayout {
            anchors.fill: parent
            ToolButton { text: "\u2190"; font.pixelSize: 24; onClicked: Nav.maybePop() }
            Item { Layout.fillWidth: true }
            ToolButton { text: "\u2699 " + T.settings; font.pixelSize: 18 }
            Item { Layout.fillWidth: true }
            MenuMov { Layout.rightMargin: page.width * 0.05 }
        }
    }

    ScrollView {
        anchors.fill: parent
        anchors.margins: 16
        contentWidth: availableWidth

        ColumnLayout {
            spacing: 4

            Label { text: T.theme; font.pixelSize: 18; font.bold: true }
            Repeater {
                model: [{ tema: 0, text: T.system }, { tema: 2, text: "\u263E" }, { tema: 1, text: "\u2600" }]
                delegate: RadioButton {
                    required property var modelData
                    objectName: "tema" + modelData.tema
                    text: modelData.text
                    font.pixelSize: 18
                    checked: stan.tema === modelData.tema
                    onClicked: stan.zberegtyTemu(modelData.tema)
                }
            }
            Item { Layout.preferredHeight: 20 }

            Label { text: T.language; font.pixelSize: 18; font.bold: true }
            Repeater {
                model: [{ kod: "system", flag: "" }, { kod: "uk", flag: "qrc:/assets/flagUA.svg" },
                        { kod: "en", flag: "qrc:/assets/flagEN.svg" }]
                delegate: RadioButton {
                    id: option
                    required property var modelData
                    objectName: "mova_" + modelData.kod
                    checked: stan.mova === modelData.kod
                    onClicked: stan.zberegty_movu(modelData.kod)
                    contentItem: RowLayout {
                        anchors.left: parent.left
                        anchors.leftMargin: option.indicator.width + option.spacing
                        spacing: 20
                        Label { visible: modelData.kod === "system"; text: T.system }
                        Image {
                            visible: modelData.flag !== ""
                            source: modelData.flag
                            sourceSize: Qt.size(32, 32)
                            Layout.preferredWidth: 32
                            Layout.preferredHeight: 32
                        }
                        Label { visible: modelData.kod !== "system"; text: stan.fullName(modelData.kod) }
                    }
                }
            }
            Item { Layout.preferredHeight: 20 }

            Label { text: T.subtitles; font.pixelSize: 18; font.bold: true }
            Switch {
                objectName: "subtitry"
                checked: stan.subtitry
                onToggled: stan.zberegty_subtitle(checked)
            }
        }
    }
}
