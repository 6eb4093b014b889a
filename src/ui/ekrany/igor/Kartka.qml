import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// One collection's card: cover, progress bar, sign, stars and homework house. Installed cards
// open on a tap and offer deletion on a long press; others install on a tap; a pending card waits,
// with the download's bar and a cancel button while it downloads; a failed install says why.
// A button, so screen readers announce it as one.
AbstractButton {
    id: kartka
    required property int kod
    required property string nazva
    required property string obkladynka
    required property int stan
    required property int zrobleno
    required property int kilkist
    required property int zirky
    required property int domik
    required property string znak
    required property real otrymano
    required property real usyogo
    required property string prychyna
    signal vidkryty()
    signal vstanovyty()
    signal vydalyty()
    signal skasuvaty()

    readonly property bool ustanovleno: stan === 0
    readonly property bool chekaie: stan === 2 || stan === 3
    readonly property bool zavantazhuie: stan === 2
    readonly property bool vidomyiRozmir: usyogo > 0

    // The part of the count done + "/" + count, centred on the bar, that lies within this item.
    component Rahunok: Item {
        property color kolir
        height: parent.height
        clip: true
        Label {
            x: (parent.parent.width - width) / 2 - parent.x
            anchors.top: parent.top
            anchors.topMargin: 1
            text: kartka.zrobleno + "/" + kartka.kilkist
            color: parent.kolir
            // The card's description says it in words.
            Accessible.ignored: true
            font.family: "Roboto"
            font.pixelSize: 12
            font.weight: Font.Medium
        }
    }

    // Megabytes with one decimal, as the interface's language writes them ("0,5" in Ukrainian).
    function megabaity(baity) { return Number(baity / 1048576).toLocaleString(Qt.locale(T.movaKod), 'f', 1) }

    objectName: "kartka" + kod
    padding: 0
    // No elevation: the card clips to its bounds, which hid the shadow while its layer still cost
    // an offscreen texture per card on every start.
    clip: true
    background: Rectangle { color: kartka.Material.backgroundColor }

    // For the keyboard and screen readers the card is one button: Space or Enter does what a tap
    // does, Delete what a long press does.
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: nazva
    Accessible.description: Opysy.razom([chekaie ? T.pleaseWait : ustanovleno ? T.installed : T.notInstalled,
                                         T.progress.arg(zrobleno).arg(kilkist), Opysy.zirky(zirky), Opysy.domik(domik)])
    function natysnuty() { if (!chekaie) ustanovleno ? vidkryty() : vstanovyty() }
    Accessible.onPressAction: natysnuty()
    Keys.onSpacePressed: natysnuty()
    Keys.onDeletePressed: if (ustanovleno) vydalyty()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: width * 36 / 29
            Image {
                anchors.fill: parent
                source: kartka.obkladynka
                fillMode: Image.PreserveAspectCrop
                // Decoded at the size it shows, not the picture's own: a smaller texture to make
                // and to draw.
                sourceSize: Qt.size(Math.ceil(kartka.width), Math.ceil(kartka.width * 36 / 29))
                opacity: kartka.ustanovleno ? 1 : 0.5
                asynchronous: true
            }
            // The faded cover's own title fades with it: the collection's name again, readable,
            // on a plate over the cover's foot, as tall as the plate the covers keep for their
            // title there (a quarter of their height).
            Rectangle {
                visible: !kartka.ustanovleno
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 4
                height: Math.max(nazvaKartky.implicitHeight + 8, parent.height * 0.27)
                radius: 10
                color: kartka.Material.backgroundColor
                border.width: 1
                border.color: kartka.Material.dividerColor
                Label {
                    id: nazvaKartky
                    objectName: "nazvaKartky"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 6
                    text: kartka.nazva
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.bold: true
                    // The card's own name says it.
                    Accessible.ignored: true
                }
            }
            Loader {
                anchors.centerIn: parent
                active: kartka.obkladynka === ""
                sourceComponent: BusyIndicator {}
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 1
            Rectangle {
                id: polosa
                anchors.fill: parent
                color: Material.background
                Rectangle {
                    id: zapovneno
                    width: kartka.kilkist > 0 ? parent.width * Math.min(1, kartka.zrobleno / kartka.kilkist) : 0
                    height: parent.height
                    color: "#74D6EC"
                }
                // The count in two colours, each part clipped to its side of the fill: dark over
                // the light fill, the text colour over the page's, so it reads on either theme.
                Rahunok { width: zapovneno.width; kolir: Barvy.tekstNa(zapovneno.color) }
                Rahunok { x: zapovneno.width; width: polosa.width - x; kolir: polosa.Material.foreground }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 2
            Layout.rightMargin: 6
            Layout.bottomMargin: 1
            // The found topic and task share the room left of the stars with the room on their
            // right, and shorten rather than push the house off a narrow card.
            Label {
                objectName: "znak"
                text: kartka.znak
                font.pixelSize: 10
                elide: Text.ElideRight
                Layout.leftMargin: 4
                Layout.fillWidth: true
                Layout.preferredWidth: 1
            }
            Repeater {
                model: 3
                Image {
                    required property int index
                    source: index < kartka.zirky ? "image://svg/assets/igry/res/zirka.svg" : "image://svg/assets/igry/res/zirka0.svg"
                    sourceSize: Qt.size(18, 18)
                }
            }
            Item { Layout.fillWidth: true; Layout.preferredWidth: 1 }
            Image {
                source: ["image://svg/assets/domikPusto.svg", "image://svg/assets/domik.svg", "image://svg/assets/domikGreen.svg"][kartka.domik]
                sourceSize: Qt.size(24, 24)
                // What the house says, under the pointer: no homework, homework to do, done.
                HoverHandler { id: nadDomikom }
                ToolTip.visible: nadDomikom.hovered
                ToolTip.text: kartka.domik === 0 ? T.noHomework : Opysy.domik(kartka.domik)
            }
        }
    }

    // The parts below show only in some states, so each card makes them when it needs them:
    // a catalogue of cards that wait for nothing starts without them.

    // The pending state: a spinner over the card and the waiting text across its top.
    Loader {
        anchors.fill: parent
        active: kartka.chekaie && !(kartka.zavantazhuie && kartka.vidomyiRozmir)
        sourceComponent: Item {
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                height: 28
                color: Material.background
                Label {
                    anchors.centerIn: parent
                    width: parent.width - 8
                    text: T.pleaseWait
                    // The card's description says it.
                    Accessible.ignored: true
                    fontSizeMode: Text.HorizontalFit
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 18
                }
            }
            BusyIndicator { anchors.centerIn: parent }
        }
    }

    // Why the last install or update failed (an installed card keeps its older version); a tap on
    // a card not installed tries again.
    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: !kartka.chekaie && kartka.prychyna !== ""
        sourceComponent: Label {
            objectName: "prychyna"
            padding: 4
            background: Rectangle { color: Material.background; opacity: 0.92 }
            text: T.downloadFailed + ": " + kartka.prychyna
            color: Barvy.pomylka
            font.pixelSize: 11
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
        }
    }

    // A long press never also counts as a tap.
    MouseArea {
        anchors.fill: parent
        enabled: !kartka.chekaie
        onClicked: kartka.ustanovleno ? kartka.vidkryty() : kartka.vstanovyty()
        onPressAndHold: if (kartka.ustanovleno) kartka.vydalyty()
    }

    // The download under way: received of all bytes, the share done, and a way to stop it.
    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        active: kartka.zavantazhuie
        sourceComponent: Plytka {
            objectName: "zavantazhennya"
            padding: 6
            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 2
                // Over the card's own waiting text while the size is not known yet.
                Label {
                    objectName: "slovo"
                    visible: kartka.vidomyiRozmir
                    Layout.fillWidth: true
                    text: T.pleaseWait
                    font.pixelSize: 14
                    font.bold: true
                    elide: Text.ElideRight
                    // The bar's name says it.
                    Accessible.ignored: true
                }
                ProgressBar {
                    objectName: "postup"
                    Layout.fillWidth: true
                    indeterminate: !kartka.vidomyiRozmir
                    value: kartka.vidomyiRozmir ? kartka.otrymano / kartka.usyogo : 0
                    // Qt gives screen readers no value of a progress bar: the description says it.
                    Accessible.name: T.pleaseWait
                    Accessible.description: kartka.vidomyiRozmir
                        ? T.downloadedOf.arg(kartka.megabaity(kartka.otrymano)).arg(kartka.megabaity(kartka.usyogo))
                            .arg(Math.floor(100 * kartka.otrymano / kartka.usyogo))
                        : T.downloadedSoFar.arg(kartka.megabaity(kartka.otrymano))
                }
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        objectName: "postupTekst"
                        Layout.fillWidth: true
                        font.pixelSize: 12
                        elide: Text.ElideRight
                        // The bar's description says it in words.
                        Accessible.ignored: true
                        text: kartka.vidomyiRozmir
                              ? kartka.megabaity(kartka.otrymano) + " / " + kartka.megabaity(kartka.usyogo) + " " + T.megabytes
                                + " · " + Math.floor(100 * kartka.otrymano / kartka.usyogo) + "%"
                              : kartka.megabaity(kartka.otrymano) + " " + T.megabytes
                    }
                    // As big as a child's fingertip.
                    KnopkaPaneli {
                        objectName: "skasuvaty"
                        contentItem: Ikonka { kod: "e5cd" }  // close
                        implicitWidth: 48
                        implicitHeight: 48
                        Accessible.name: T.cancel
                        onClicked: kartka.skasuvaty()
                    }
                }
            }
        }
    }

    RamkaFokusu { pokazana: kartka.visualFocus }
}
