import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// An opened collection: its card in the centre while the topics screen fades in over it. The
// card flies to the centre from the collection's card in the grid (`kartka`, when there is one)
// while the page comes in; the grid's card stays hidden during the flight.
Page {
    id: page
    property var navResult
    property int kod
    property string nazva
    property string obkladynka
    property string poshuk
    property Item kartka: null
    property real poyava: 0
    objectName: "ZbirnykPage"
    focus: true
    StackView.onActivating: letity()
    StackView.onActivated: forceActiveFocus()
    // Leaving in mid-flight still gives the grid its card back.
    Component.onDestruction: if (kartka) kartka.opacity = 1
    Keys.onEscapePressed: (event) => { if (temy.item) temy.item.nazad(); event.accepted = true }
    Keys.onBackPressed: (event) => { if (temy.item) temy.item.nazad(); event.accepted = true }

    component HeroKartka: Plytka {
        property int kod
        property string nazva
        property string obkladynka
        padding: 0
        vysota: 4
        ColumnLayout {
            anchors.fill: parent
            spacing: 4
            Image {
                Layout.fillWidth: true
                Layout.fillHeight: true
                source: obkladynka
                fillMode: Image.PreserveAspectCrop
            }
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 6
                text: nazva
                elide: Text.ElideRight
                font.pixelSize: 18
                // A picture of the card while the topics screen comes in: screen readers hear
                // the collection's name in that screen's title.
                Accessible.ignored: true
            }
            Label { Layout.leftMargin: 6; Layout.bottomMargin: 6; text: kod; font.pixelSize: 12; Accessible.ignored: true }
        }
    }

    Rectangle { anchors.fill: parent; color: Material.background }

    HeroKartka {
        id: hero
        objectName: "hero"
        anchors.centerIn: parent
        width: 200
        height: 300
        kod: page.kod
        nazva: page.nazva
        obkladynka: page.obkladynka
        visible: !polit.running
    }

    // The flying card, above the pages while they change places: from the grid's card (`zvidky`)
    // to where the centred card will be once the page is in (`kudy`), both in window coordinates.
    HeroKartka {
        id: letiucha
        objectName: "heroPolit"
        property rect zvidky
        property rect kudy
        property real t: 0
        visible: polit.running
        x: zvidky.x + (kudy.x - zvidky.x) * t
        y: zvidky.y + (kudy.y - zvidky.y) * t
        width: zvidky.width + (kudy.width - zvidky.width) * t
        height: zvidky.height + (kudy.height - zvidky.height) * t
        kod: page.kod
        nazva: page.nazva
        obkladynka: page.obkladynka
    }
    NumberAnimation {
        id: polit
        target: letiucha
        property: "t"
        from: 0
        to: 1
        duration: 300
        easing.type: Easing.InOutCubic
        onStopped: if (page.kartka) page.kartka.opacity = 1
    }

    function letity() {
        const view = page.StackView.view
        if (!page.kartka || !view) return
        letiucha.parent = page.Overlay.overlay
        letiucha.zvidky = page.kartka.mapToItem(null, 0, 0, page.kartka.width, page.kartka.height)
        const centre = view.mapToItem(null, (view.width - hero.width) / 2, (view.height - hero.height) / 2)
        letiucha.kudy = Qt.rect(centre.x, centre.y, hero.width, hero.height)
        page.kartka.opacity = 0
        polit.start()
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
