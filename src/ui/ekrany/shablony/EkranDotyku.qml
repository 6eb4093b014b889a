import QtQuick
import Brinzola

// The view of the tap templates (choose-correct `EkranVybirPravilno` and multi-touch
// `EkranBagatoDotykiv`): the scene fitted to the stage, presses (not releases) of every finger
// handed to the template, and the helper with the hint hand.
Item {
    id: view

    property var logika: null  // VybirPravilno or BagatoDotykiv

    ObrazShablonu {
        objectName: "scena"
        anchors.fill: parent
        shablon: view.logika
        Accessible.name: T.taskPicture
        Accessible.role: Accessible.Graphic

        // Every finger's press is a tap of its own (several at once on the multi-touch
        // scenes); the mouse counts as one finger.
        MultiPointTouchArea {
            objectName: "dotyky"
            anchors.fill: parent
            mouseEnabled: true
            maximumTouchPoints: 10
            onPressed: (points) => {
                for (const point of points)
                    if (view.logika) view.logika.natysk(point.x, point.y)
            }
        }
    }

    Pomi4nyk {
        logika: view.logika
    }
}
