import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// The screen of one installed collection: a carousel with a page per topic and its task cards,
// and below it a button per topic with its average stars and homework house. Drawn on the
// 1366 × 768 stage, scaled to the window.
Item {
    id: ekran
    objectName: "EkranTem"
    property int kod
    property string nazva
    property string poshuk
    // The preview's materials folder: read instead of the installed collection's, read again on
    // every change, its problems shown by the preview's panel; back then ends the preview.
    property string materialy: ""

    EkranTemStan {
        id: stan
        objectName: "temyStan"
        onPomylka: (text) => {
            if (ekran.materialy !== "") return
            Nav.snack(text)
            // The collection's page may still be on its way in: leave once the push is complete.
            Qt.callLater(Nav.maybePop)
        }
    }

    Component.onCompleted: {
        stan.kod = kod
        stan.vlasnaTeka = materialy
        if (stan.z4ytatyGru()) perehidTimer.start()
    }
    Component.onDestruction: stan.zupynyty()

    // The search jump: two seconds after loading, to the named topic, then its named task.
    Timer {
        id: perehidTimer
        interval: 2000
        onTriggered: {
            const perehid = stan.poshukovyiPerehid(ekran.poshuk)
            if (!perehid) return
            karusel.pereity(perehid.tema, 2000)
            if (perehid.zavdannya >= 0) startPislya.restart(perehid.tema, perehid.zavdannya, 2000)
        }
    }
    Timer {
        id: startPislya
        property int tema
        property int zavdannya
        function restart(t, z, delay) { tema = t; zavdannya = z; interval = delay; start() }
        onTriggered: ekran.startGry(zavdannya, tema)
    }

    // The back button and the Escape key: the exit sound, then back to the catalogue.
    function nazad() {
        if (materialy !== "") Qt.quit()
        else Nav.maybePop()
        stan.nazad()
    }

    // The description read again, on the topic shown.
    function perezavantazhyty() {
        const storinka = karusel.currentIndex
        if (stan.z4ytatyGru()) karusel.pereity(storinka, 0)
    }

    function startGry(zavdannya, tema) {
        const gra = Qt.createComponent("../gra/EkranGry.qml")
        if (gra.status !== Component.Ready) {
            console.warn("task screen:", gra.errorString())
            return
        }
        Nav.push(gra, {
            // The topic goes with it into the history of played tasks.
            ekranGryUI: Object.assign({ tema: tema }, stan.ekranGryUI),
            teka: stan.teka,
            nazva: stan.nazvaDlyaGry(tema),
            startovyi: zavdannya,
            zavdannya: stan.zavdannyaTemy(tema)
        }, function(ostannie) {
            // New marks rebuild the pages; the child comes back to the topic they were on. (Not when
            // the application closes over the task: this screen is gone by then.)
            if (!karusel) return
            const storinka = karusel.currentIndex
            stan.onovytyKartky()
            karusel.pereity(storinka, 0)
            if (ostannie === true) {
                const dali = (tema + 1) % stan.temy.length
                karusel.pereity(dali, 1000)
                startPislya.restart(dali, 0, 2000)
            }
        })
    }

    Rectangle { anchors.fill: parent; color: "#607d8b" }

    BusyIndicator { anchors.centerIn: parent; running: !stan.gotovo; visible: running }

    Item {
        id: stage
        visible: stan.gotovo
        width: 1366
        height: 768
        anchors.centerIn: parent
        scale: Math.min(ekran.width / 1366, ekran.height / 768)
        clip: true

        Rectangle { anchors.fill: parent; color: "white" }
        Image { anchors.fill: parent; source: "image://svg/assets/fon.svg"; sourceSize: Qt.size(1366, 768) }
        // The bars at the top and the bottom follow the theme; the picture between stays.
        Rectangle { width: parent.width; height: 60; color: ekran.Material.background }

        ListView {
            id: karusel
            objectName: "karusel"
            y: 78
            width: parent.width
            height: parent.height - 78
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 1000
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: stan.temy
            currentIndex: stan.storinka
            onCurrentIndexChanged: if (stan.gotovo) stan.setStorinka(currentIndex)
            // The page the child sees: the one under the carousel's centre, also while a move to
            // another page is under way. Worked out from the position alone (every page is as wide
            // as the carousel), so that it follows every change of it; a lookup of the delegates
            // would miss their being laid out again.
            readonly property int vydymaStorinka: count > 0 && width > 0
                ? Math.max(0, Math.min(count - 1, Math.round((contentX - originX) / width)))
                : currentIndex

            function pereity(index, duration) {
                highlightMoveDuration = duration
                currentIndex = Math.max(0, Math.min(index, count - 1))
            }

            delegate: TemaStorinka {
                width: karusel.width
                height: karusel.height
                // The Tab key brings the page of the control it reaches to the centre.
                onActiveFocusChanged: if (activeFocus) karusel.pereity(modelData.index, 1000)
                koordynata: stan.koordynaty[modelData.index] || 0
                masshtabKartok: stan.masshtabKartok(modelData.kartky.length, mistseKartok.width, mistseKartok.height)
                onStartGry: (zavdannya) => ekran.startGry(zavdannya, modelData.index)
                onOzvuchyty: stan.ozvuchytyTemu(modelData.index)
            }
        }

        Rectangle { y: parent.height - 96; width: parent.width; height: 96; color: ekran.Material.background }

        Repeater {
            model: stan.temy
            delegate: ColumnLayout {
                required property var modelData
                x: (stan.koordynaty[modelData.index] || 0) - 10
                y: stage.height - 92
                width: 100
                spacing: 5
                Knopka {
                    objectName: "tema" + modelData.index
                    Layout.alignment: Qt.AlignHCenter
                    highlighted: karusel.vydymaStorinka === modelData.index
                    text: modelData.nomer
                    Accessible.name: T.topic + " " + modelData.nomer
                    Accessible.description: Opysy.razom([Opysy.zirky(modelData.zirky), Opysy.domik(modelData.domik)])
                    icon.source: ["image://svg/assets/domikPusto.svg", "image://svg/assets/domik.svg", "image://svg/assets/domikGreen.svg"][modelData.domik]
                    icon.color: "transparent"
                    onClicked: karusel.pereity(modelData.index, 1000)
                }
                Row {
                    Layout.alignment: Qt.AlignHCenter
                    Repeater {
                        model: 3
                        Image {
                            required property int index
                            source: index < modelData.zirky ? "image://svg/assets/igry/res/zirka.svg" : "image://svg/assets/igry/res/zirka0.svg"
                            sourceSize: Qt.size(25, 25)
                        }
                    }
                }
            }
        }

        Image {
            objectName: "nazad"
            x: 0
            y: 7
            source: "image://svg/assets/fonNazad.svg"
            NatyskKnopka { Accessible.name: T.back; onNatysnuto: ekran.nazad() }
        }

        Label {
            x: 80
            y: 15
            width: parent.width - 90
            horizontalAlignment: Text.AlignHCenter
            text: ekran.nazva
            elide: Text.ElideRight
            font.family: "Roboto"
            font.pixelSize: 30
            color: ekran.Material.foreground
            style: Text.Outline
            styleColor: ekran.Material.background
        }
    }
}
