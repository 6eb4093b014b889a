import QtQuick
import Brinzola
import Brinzola.Svg

// The helper character at the right of the stage with its hint hand (`pobuduiPomi4nyka`), in
// stage units: the helper (pose 1 while the hand rests, pose 2 while it points), the hand flying
// to where the template's `pyka` says, and the seasonal hat. Shared by the tap and drag
// templates: a tap on the helper asks `logika` for a hint, and the hand's flight and fade ends
// are reported back to it.
Item {
    id: pomi4nyk

    property var logika: null  // a Shablon
    readonly property var pyka: logika ? logika.pyka : null

    signal helperTapped()
    signal flightEnded()
    signal fadeEnded()

    onHelperTapped: if (logika) logika.clickOsnovHelper()
    onFlightEnded: if (logika) logika.pykaTransEnd()
    onFadeEnded: if (logika) logika.pykaOpacityEnd()

    readonly property real spokiiX: 1307

    ScalableImageWidget {
        objectName: "pomi4nyk"
        x: 1238
        y: 539
        width: implicitWidth
        height: implicitHeight
        source: !pomi4nyk.pyka || pomi4nyk.pyka.naMisci ? "assets/pomi4nyk1.svg" : "assets/pomi4nyk2.svg"
        NatyskKnopka { Accessible.name: T.helperHint; onNatysnuto: pomi4nyk.helperTapped() }
    }

    ScalableImageWidget {
        id: hand
        objectName: "pyka"
        source: "assets/pyka.svg"
        width: implicitWidth
        height: implicitHeight
        enabled: false
        transformOrigin: Item.TopLeft
        x: pomi4nyk.pyka ? pomi4nyk.pyka.x : pomi4nyk.spokiiX
        y: pomi4nyk.pyka ? pomi4nyk.pyka.y : 626
        opacity: pomi4nyk.pyka ? pomi4nyk.pyka.opacity : 0
        scale: pomi4nyk.pyka ? pomi4nyk.pyka.scale : 0.55

        Behavior on x {
            enabled: pomi4nyk.pyka !== null && pomi4nyk.pyka.x !== pomi4nyk.spokiiX
            NumberAnimation {
                duration: 1400
                easing.type: Easing.InOutQuad
                // Reported once the move has settled: the answer moves the hand again.
                onRunningChanged: if (!running) Qt.callLater(pomi4nyk.flightEnded)
            }
        }
        Behavior on y {
            enabled: pomi4nyk.pyka !== null && pomi4nyk.pyka.x !== pomi4nyk.spokiiX
            NumberAnimation { duration: 1400; easing.type: Easing.InOutQuad }
        }
        Behavior on opacity {
            enabled: pomi4nyk.pyka !== null && pomi4nyk.pyka.opacity !== 0.99
            NumberAnimation {
                duration: 400
                onRunningChanged: if (!running) Qt.callLater(pomi4nyk.fadeEnded)
            }
        }
        Behavior on scale { NumberAnimation { duration: 250 } }
    }

    ScalableImageWidget {
        visible: pomi4nyk.pyka ? pomi4nyk.pyka.shapka : false
        enabled: false
        source: visible ? "assets/igry/shapka_santy-24.svg" : ""
        height: 100
        width: implicitHeight > 0 ? implicitWidth * 100 / implicitHeight : 0
        x: 1366 - 29 - width
        y: 768 - 163 - height
    }
}
