import QtQuick
import Brinzola

// The drag-and-drop templates on the stage: the scene under every pointer of the child, and the
// helper character whose hand shows what to drag where. All judging is done by `logika`.
Item {
    id: view
    property var logika  // EkranTyagnyKydai
    width: 1366
    height: 768

    ObrazShablonu {
        objectName: "scena"
        anchors.fill: parent
        shablon: view.logika
        Accessible.name: T.taskPicture
        Accessible.role: Accessible.Graphic

        MultiPointTouchArea {
            anchors.fill: parent
            mouseEnabled: true
            maximumTouchPoints: 5
            onPressed: (points) => {
                for (const p of points)
                    view.logika.pointerDown(Qt.point(p.x, p.y))
            }
            onUpdated: (points) => {
                for (const p of points)
                    view.logika.pointerMove(Qt.point(p.x - p.previousX, p.y - p.previousY), Qt.point(p.x, p.y))
            }
            onReleased: (points) => {
                for (const p of points)
                    view.logika.pointerUp(Qt.point(p.x, p.y))
            }
            onCanceled: view.logika.pointerCancel()
        }
    }

    Pomi4nyk {
        logika: view.logika
    }
}
