import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// The home page: the account's catalogue as a grid of cards filtered by grade, subject and a
// search text; cards install, update, delete and open their collections.
Page {
    id: ekran
    property var navResult
    property bool shukaty: false

    EkranIgorStan {
        id: katalog
        objectName: "katalog"
        onVidpovid: (code, first) => ekran.zapytZbirnykivVidpovid(code, first)
    }
    Component.onCompleted: katalog.zapytaiZbirnyky()

    Component { id: formaDialog; FormaDialog {} }
    Component { id: vydalennyaDialog; VydalennyaDialog {} }
    Component { id: onovlennyaDialog; OnovlennyaDialog {} }
    Component { id: zbirnykPage; ZbirnykPage {} }

    // The sign-in dialog shown by this page, while it is open.
    property var banner: null

    function showBanner() {
        const dialog = Nav.dialog(formaDialog, {}, function() { if (ekran.banner === dialog) ekran.banner = null })
        banner = dialog
        dialog.vidpovid.connect(function(code) { ekran.zapytZbirnykivVidpovid(code, false) })
    }

    // The first answer's dialogs, held while another page (a route opened at start) is over
    // the catalogue: they belong to the catalogue and show when it is in view again.
    property var vidlozheno: null
    StackView.onActivated: {
        const held = vidlozheno
        vidlozheno = null
        if (held) zapytZbirnykivVidpovid(held.code, held.first)
    }

    // A catalogue answer: an error code, or none (null or undefined) on success.
    function zapytZbirnykivVidpovid(code, first) {
        const error = (code === null || code === undefined || code === "") ? null : code
        if (Oblikovka.login !== "" && error === null) {
            // Signed in: the sign-in dialog has done its work. Pages the child opened stay.
            if (banner !== null) banner.zakryty()
        } else if (first && ekran.StackView.status !== StackView.Active) {
            vidlozheno = { code: error, first: first }
        } else {
            if (first) showBanner()
            if (error !== null) Dialogy.pokazyPomylku(error)
        }
        katalog.zapytZbirnykivVidpovid()
    }

    function startGry(kod, obkladynka) {
        const nova = katalog.novaVersia(kod)
        if (nova !== "") {
            // The cover follows the card's, which may still be on its way.
            const kartka = kartkaZbirnyka(kod)
            const cover = kartka ? Qt.binding(function() { return kartka.obkladynka }) : obkladynka
            Nav.dialog(onovlennyaDialog, { versia: nova, obkladynka: cover }, function(zakachaty) {
                if (zakachaty === true) katalog.onovyty(kod)
                else vidkryty(kod, obkladynka)
            })
        } else {
            vidkryty(kod, obkladynka)
        }
    }

    // The collection's page; its card flies there from the collection's card in the grid, when
    // the grid shows one.
    function vidkryty(kod, obkladynka) {
        Nav.push(zbirnykPage, { kod: kod, nazva: katalog.nazva(kod), obkladynka: obkladynka, poshuk: katalog.poshuk,
                                kartka: kartkaZbirnyka(kod) },
                 function() { katalog.zapytatyZanovo() })
    }

    function kartkaZbirnyka(kod) {
        const kartky = grid.contentItem.children
        for (let i = 0; i < kartky.length; ++i)
            if (kartky[i].objectName === "kartka" + kod && kartky[i].visible) return kartky[i]
        return null
    }

    header: Panel {
        Material.foreground: "white"
        RowLayout {
            anchors.fill: parent
            spacing: 8
            PoshukPole {
                id: poshukPole
                stan: katalog
                Layout.fillWidth: true
                Layout.leftMargin: 8
                onVidkryty: (kod) => ekran.startGry(kod, katalog.obkladynka(kod))
            }
            MenuMov { Layout.rightMargin: ekran.width * 0.05 }
            Label { objectName: "login"; text: katalog.login; font.pixelSize: 16 }
            KnopkaPaneli {
                objectName: "profile"
                icon.source: "image://svg/assets/BrinzolaProfile.svg"
                icon.color: "transparent"
                icon.width: 36
                icon.height: 36
                ToolTip.visible: hovered
                ToolTip.text: T.profile
                Accessible.name: T.profile
                Layout.rightMargin: 8
                onClicked: Nav.push(Qt.createComponent("../oblikovka/SignInDemo.qml"), {}, function() {
                    katalog.zapytZbirnykivVidpovid()
                })
            }
        }
    }

    // The grid, and over its top the filters, which leave with the cards and come back as soon
    // as the child scrolls back. The filters come first for the Tab key, the cards after them.
    Item {
        anchors.fill: parent
        clip: true

        PlavaiuchaShapka {
            id: shapka
            objectName: "shapka"
            z: 1
            flickable: grid
            width: parent.width
            height: filtry.implicitHeight
            Filtry { id: filtry; anchors.fill: parent; stan: katalog }
        }

        GridView {
            id: grid
            objectName: "karty"
            anchors.fill: parent
            // Columns as many as cells of at most 210 fit the page; fewer cards than a row holds
            // stand centred under the centred filters.
            readonly property real shyryna: parent.width - 16
            readonly property int stovpci: Math.max(1, Math.ceil((shyryna + 8) / (210 + 8)))
            readonly property real vidstup: Math.max(0, (shyryna - Math.min(count, stovpci) * cellWidth) / 2)
            anchors.leftMargin: 8 + vidstup
            anchors.rightMargin: 8 + vidstup
            cellWidth: Math.floor(shyryna / stovpci)
            cellHeight: (cellWidth - 8) * 3 / 2 + 8
            model: katalog.karty
            boundsBehavior: Flickable.DragOverBounds
            ScrollBar.vertical: ScrollBar {}

            header: Item { width: grid.width; height: shapka.height }

            delegate: Kartka {
                required property int index
                width: grid.cellWidth - 8
                height: grid.cellHeight - 8
                // A card the Tab key reaches comes into view.
                onActiveFocusChanged: if (activeFocus) grid.positionViewAtIndex(index, GridView.Contain)
                onVidkryty: ekran.startGry(kod, obkladynka)
                onVstanovyty: katalog.ska4atyVstanovyty(kod)
                onSkasuvaty: katalog.skasuvaty(kod)
                onVydalyty: Nav.dialog(vydalennyaDialog, { nazva: nazva }, function(tak) {
                    if (tak === true) katalog.vydalyty(kod)
                })
            }
        }

        // The catalogue's answer is still on its way and there is nothing to show yet.
        Loader {
            anchors.centerIn: parent
            active: katalog.chekaie && grid.count === 0
            sourceComponent: BusyIndicator {
                objectName: "katalogChekaie"
                Accessible.name: T.catalogueLoading
            }
        }
    }
}
