import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola
import Brinzola.Svg

// What the child has done, for a parent: every installed collection's figures, the chosen one's
// tasks with the mistakes and hints of their best runs and where the child needs help, and the
// last 30 days as a chart with the same figures in a table beside it. From the device alone.
Page {
    id: page
    property var navResult
    objectName: "EkranPostupu"

    PostupStan {
        id: stan
        objectName: "postupStan"
        kolory: ({
            tlo: page.Material.backgroundColor.toString(),
            tekst: page.Material.foreground.toString(),
            sitka: page.Material.hintTextColor.toString(),
            zavdannya: Barvy.temna ? "#4DB6AC" : "#00796B",
            zirky: Barvy.temna ? "#FFD54F" : "#B36B00",
            hvylyny: Barvy.temna ? "#9FA8DA" : "#3949AB"
        })
        Component.onCompleted: z4ytaty()
    }
    // The language's texts reach the chart too.
    Connections {
        target: MovaTema
        function onMovaKodChanged() { stan.z4ytaty() }
    }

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
                Ikonka { kod: "e26b" }  // bar_chart
                Label { text: T.progressPage; font.pixelSize: 18 }
            }
            Item { Layout.fillWidth: true }
            MenuMov {}
        }
    }

    component Zagolovok: Label {
        font.pixelSize: 20
        font.bold: true
        Layout.topMargin: 12
        Accessible.role: Accessible.Heading
    }
    component Ryadok: Label {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }

    ScrollView {
        id: prokrutka
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            id: stovpchyk
            x: Math.max(16, (prokrutka.availableWidth - width) / 2)
            width: Math.min(prokrutka.availableWidth - 32, 760)
            spacing: 6

            Item { Layout.preferredHeight: 8 }
            Ryadok { visible: stan.zbirnyky.length === 0; text: T.progressNone }

            ButtonGroup { id: vybir }
            Repeater {
                model: stan.zbirnyky
                delegate: Vybir {
                    id: zbirnyk
                    required property var modelData
                    objectName: "zbirnyk" + modelData.kod
                    Layout.fillWidth: true
                    ButtonGroup.group: vybir
                    checked: stan.vybranyi === modelData.kod
                    onClicked: stan.vybranyi = modelData.kod
                    text: modelData.nazva
                    // Homework only when some is set.
                    readonly property string tsyfry: [T.tasksDoneOf.arg(modelData.zrobleno).arg(modelData.usogo),
                                                      T.starsOf.arg(modelData.zirok).arg(modelData.usogoZirok)]
                        .concat(modelData.domZadano > 0 ? [T.homeworkOf.arg(modelData.domZrobleno).arg(modelData.domZadano)] : [])
                        .join(" · ")
                    Accessible.description: tsyfry
                    contentItem: ColumnLayout {
                        spacing: 2
                        Label {
                            Layout.leftMargin: zbirnyk.indicator.width + zbirnyk.spacing
                            Layout.fillWidth: true
                            text: zbirnyk.text
                            font.pixelSize: 18
                            font.bold: true
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                        Label {
                            objectName: "tsyfry"
                            Layout.leftMargin: zbirnyk.indicator.width + zbirnyk.spacing
                            Layout.fillWidth: true
                            text: zbirnyk.tsyfry
                            wrapMode: Text.Wrap
                            Accessible.ignored: true
                        }
                    }
                }
            }

            Zagolovok { visible: stan.vybranyi !== 0; text: T.whereToHelp }
            Ryadok { visible: stan.vybranyi !== 0 && stan.dePomogty.length === 0; text: T.whereToHelpNone }
            Repeater {
                model: stan.dePomogty
                delegate: Ryadok {
                    required property var modelData
                    required property int index
                    objectName: "dopomoga" + index
                    text: T.topicNumber.arg(modelData.tema) + ", " + T.task.toLowerCase() + " " + modelData.nomer
                          + ": " + T.mistakesInAll.arg(modelData.usogoPomylok)
                }
            }

            Repeater {
                model: stan.temy
                delegate: ColumnLayout {
                    id: tema
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 2
                    Zagolovok { Layout.fillWidth: true; wrapMode: Text.Wrap; text: tema.modelData.nomer + ". " + tema.modelData.nazva }
                    Repeater {
                        model: tema.modelData.zavdannya
                        delegate: Ryadok {
                            required property var modelData
                            objectName: "zavdannya" + tema.index + "_" + modelData.nomer
                            text: T.task + " " + modelData.nomer + ": " + Opysy.ocinka(modelData.ocinka)
                                  + (modelData.pomylky >= 0 ? " (" + T.mistakesHints.arg(modelData.pomylky).arg(modelData.pidkazky) + ")" : "")
                        }
                    }
                }
            }

            // The chart carries its own title.
            ScalableImageWidget {
                objectName: "grafik"
                Layout.fillWidth: true
                Layout.topMargin: 12
                Layout.preferredHeight: width * 300 / 720
                image: stan.grafik
                Accessible.role: Accessible.Graphic
                Accessible.name: T.lastDays
                Accessible.description: T.tasksFinished + ", " + T.starsEarned + ", " + T.minutesPlayed + ". " + T.chartTable
            }
            // The chart's figures as a table: the days something was played.
            readonly property var dniGry: stan.dni.filter((d) => d.zavdan > 0 || d.hvylyn > 0)
            Ryadok { visible: stovpchyk.dniGry.length === 0; text: T.noPlayInDays }
            GridLayout {
                visible: stovpchyk.dniGry.length > 0
                columns: 4
                columnSpacing: 24
                rowSpacing: 2
                Repeater {
                    model: [T.day, T.tasksFinished, T.starsEarned, T.minutesPlayed]
                    delegate: Label { required property string modelData; text: modelData; font.bold: true; Accessible.role: Accessible.ColumnHeader }
                }
                Repeater {
                    model: stovpchyk.dniGry
                    delegate: Repeater {
                        id: den
                        required property var modelData
                        required property int index
                        model: [modelData.data, modelData.zavdan, modelData.zirok, modelData.hvylyn]
                        delegate: Label {
                            required property var modelData
                            required property int index
                            objectName: "den" + den.index + "_" + index
                            text: modelData
                            Accessible.role: Accessible.Cell
                        }
                    }
                }
            }
            Item { Layout.preferredHeight: 20 }
        }
    }
}
