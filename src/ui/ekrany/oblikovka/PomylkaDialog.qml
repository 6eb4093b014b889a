import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brinzola

// The error dialog: the message for a catalogue request's error code, with the forgotten-password
// link for a wrong login or password and the support link otherwise.
BrDialog {
    id: dialog
    property string code
    property bool isPhone: false
    readonly property var message: Oblikovka.pomylka(code, isPhone)

    objectName: "pomylka"
    title: T.error
    width: Math.min(560, parent ? parent.width - 40 : 560)

    contentItem: Label {
        objectName: "message"
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        function escaped(s) { return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;") }
        text: message.vydilene === ""
              ? escaped(message.text)
              : escaped(message.pered) + "<font color='" + dialog.Material.accentColor + "'>" + escaped(message.vydilene) + "</font>"
                + escaped(message.pislya)
    }

    footer: DialogButtonBox {
        Knopka {
            flat: true
            text: message.zabulyParol ? T.forgot : T.support
            onClicked: Oblikovka.launchUrlIfParent(Oblikovka.posylannya(message.zabulyParol ? "zabulyParol" : "pidtrymkaPomylky"))
        }
        Knopka {
            objectName: "zakryty"
            flat: true
            text: T.close
            onClicked: dialog.zakryty()
        }
    }
}
