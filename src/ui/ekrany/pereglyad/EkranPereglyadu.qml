import QtQuick
import QtQuick.Controls
import Brinzola

// The preview of a collection folder: its topics screen, the panel of the problems the package
// check finds, the inspector of the scene played (Ctrl and the pointer; bounds from the panel), and
// the topics and the task brought up to date whenever a file of the folder changes: the topics read
// again, the task played shown again at its step (or opened again when the description changed).
Item {
    id: ekran
    objectName: "EkranPereglyadu"
    property var navResult
    focus: true
    StackView.onActivated: forceActiveFocus()
    Keys.onEscapePressed: (event) => { temy.nazad(); event.accepted = true }
    Keys.onBackPressed: (event) => { temy.nazad(); event.accepted = true }

    EkranTem {
        id: temy
        anchors.fill: parent
        materialy: Pereglyad.materials
        nazva: T.previewTitle
    }

    PanelProblem {
        id: panel
        parent: ekran.Overlay.overlay
        problemy: Pereglyad.problemy
        // On the pages' 1366 × 768 stages, scaled to the screen and centred in it: above the
        // topics page's bottom bar (96 units high; the task screen's strip is less) and left of
        // the task screen's hint helper (from 1238 units on).
        readonly property real scale: Math.min(ekran.width / 1366, ekran.height / 768)
        niz: (ekran.height - 768 * scale) / 2 + 96 * scale
        pravoruch: (ekran.width - 1366 * scale) / 2 + (1366 - 1238) * scale
        zadacha: inspektor.ekran !== null
    }

    Inspektor {
        id: inspektor
        parent: ekran.Overlay.overlay
        ramky: panel.ramky
        ekran: Nav.stack && Nav.stack.currentItem && Nav.stack.currentItem.objectName === "EkranGry" ? Nav.stack.currentItem : null
    }

    Connections {
        target: Pereglyad
        function onZminylosya(opys) {
            temy.perezavantazhyty()
            const top = Nav.stack ? Nav.stack.currentItem : null
            if (top && top.objectName === "EkranGry") Pereglyad.onovytyZadachu(top, opys)
        }
    }
}
