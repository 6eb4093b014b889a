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

    header: Panel {
        Material.foreground: "white"
        RowLayout {
            anchors.fill: parent
            KnopkaPaneli {
                objectName: "nazad"
                contentItem: Ikonka { kod: "e5c4" }  // arrow_back
                Accessible.name: T.back
                onClicked: Nav.maybePop()
            }
            Item { Layout.fillWidth: true }
            RowLayout {
                spacing: 8
                Ikonka { kod: "e8b8" }  // settings
                Label { text: T.settings; font.pixelSize: 18 }
            }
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

            // The themes and the languages are two groups of choices: radio buttons of one
            // parent exclude each other, and choosing a theme took the language's choice away.
            ButtonGroup { id: temy }
            ButtonGroup { id: movy }

            Label { text: T.theme; font.pixelSize: 18; font.bold: true }
            Repeater {
                // Icons: brightness_auto, dark_mode, light_mode.
                model: [
                    { tema: 0, ikonka: "e1ab", text: T.system },
                    { tema: 2, ikonka: "e51c", text: MovaTema.movaKod === "en" ? "Dark" : "Темна" },
                    { tema: 1, ikonka: "e518", text: MovaTema.movaKod === "en" ? "Light" : "Світла" }
                ]
                delegate: Vybir {
                    id: temaOption
                    required property var modelData
                    objectName: "tema" + modelData.tema
                    ButtonGroup.group: temy
                    text: modelData.text
                    font.pixelSize: 18
                    checked: stan.tema === modelData.tema
                    onClicked: stan.zberegtyTemu(modelData.tema)
                    Accessible.description: T.theme
                    // The glyph and the name side by side, past the indicator.
                    contentItem: RowLayout {
                        spacing: 12
                        Ikonka {
                            kod: temaOption.modelData.ikonka
                            Layout.leftMargin: temaOption.indicator.width + temaOption.spacing
                            Layout.preferredWidth: 32
                        }
                        Label {
                            text: temaOption.text
                            font: temaOption.font
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                            Accessible.ignored: true  // the radio button's own name
                        }
                    }
                }
            }
            Item { Layout.preferredHeight: 20 }

            Label { text: T.language; font.pixelSize: 18; font.bold: true }
            Repeater {
                model: [{ kod: "system", flag: "" }, { kod: "uk", flag: "image://svg/assets/flagUA.svg" },
                        { kod: "en", flag: "image://svg/assets/flagEN.svg" }]
                delegate: Vybir {
                    id: option
                    required property var modelData
                    objectName: "mova_" + modelData.kod
                    ButtonGroup.group: movy
                    // The text also places the indicator at the start rather than in the middle.
                    text: modelData.kod === "system" ? T.system : stan.fullName(modelData.kod)
                    font.pixelSize: 18
                    checked: stan.mova === modelData.kod
                    onClicked: stan.zberegty_movu(modelData.kod)
                    Accessible.description: T.language
                    // The flag (the globe for the system's language) and the name side by side,
                    // past the indicator.
                    contentItem: RowLayout {
                        spacing: 12
                        Ikonka {
                            visible: option.modelData.flag === ""
                            kod: "e894"  // language
                            Layout.leftMargin: option.indicator.width + option.spacing
                            Layout.preferredWidth: 32
                        }
                        Image {
                            visible: option.modelData.flag !== ""
                            Layout.leftMargin: option.indicator.width + option.spacing
                            source: option.modelData.flag
                            sourceSize: Qt.size(32, 32)
                            fillMode: Image.PreserveAspectFit
                            Layout.preferredWidth: 32
                            Layout.preferredHeight: 32
                        }
                        Label {
                            text: option.text
                            font: option.font
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                            Accessible.ignored: true  // the radio button's own name
                        }
                    }
                }
            }
            Item { Layout.preferredHeight: 20 }

            // The switch below says it.
            Label { text: T.subtitles; font.pixelSize: 18; font.bold: true; Accessible.ignored: true }
            Peremykach {
                objectName: "subtitry"
                Accessible.name: T.subtitles
                checked: stan.subtitry
                onToggled: stan.zberegty_subtitle(checked)
            }
        }
    }
}
