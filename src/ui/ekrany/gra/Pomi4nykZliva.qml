import QtQuick
import Brinzola.Svg

// The task screen's helper character (`SceneAnimationWidget`): picture `frame` of the frame set
// `mood`, given as "mood,frame"; a text that names no picture shows nothing. Explanations show
// the still picture instead. All eighteen frames stay loaded so a switch is immediate.
Item {
    id: pomi4nyk

    property bool nerukhomyi: false
    property string kadr: "bad,0"

    width: 120
    height: 150

    ScalableImageWidget {
        anchors.fill: parent
        visible: pomi4nyk.nerukhomyi
        source: "assets/igry/res/pomi4M.svg"
    }

    Repeater {
        model: pomi4nyk.nerukhomyi ? [] : ["bad", "good", "happy"]
        delegate: Repeater {
            id: mood
            required property string modelData
            model: 6
            delegate: ScalableImageWidget {
                required property int index
                anchors.fill: parent
                visible: pomi4nyk.kadr === mood.modelData + "," + index
                source: "assets/igry/animacii/pomichZliva/" + mood.modelData + "/" + index + ".svg"
            }
        }
    }
}
