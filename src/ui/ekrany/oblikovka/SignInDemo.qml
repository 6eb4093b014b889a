import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// The profile page: who is signed in, sign-in and sign-out, the service's web pages, settings,
// and closing the application.
Page {
    id: page
    property var navResult
    objectName: "SignInDemo"

    header: ToolBar {
        Material.elevation: 1
        Material.foreground: "white"
        RowLayout {
            anchors.fill: parent
            ToolButton {
                text: "\u2190"
                font.pixelSize: 24
                onClicked: Nav.maybePop()
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                text: "\u{1F464} " + T.profile
                font.pixelSize: 18
            }
            Item { Layout.fillWidth: true }
            MenuMov {}
        }
    }

    Component { id: formaDialog; FormaDialog {} }
    Component { id: vyhidDialog; VyhidDialog {} }

    function uviity() {
        const dialog = Nav.dialog(formaDialog, {}, null)
        dialog.vidpovid.connect(function(code) {
            if (Oblikovka.login !== "" && code === null) {
                Dialogy.showMessage("Успішний вхід: " + Oblikovka.login, function() {
                    if (dialog.opened) dialog.zakryty()
                })
            } else if (code !== null) {
                Dialogy.pokazyPomylku(code)
            }
        })
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 20

            Item { Layout.preferredHeight: 60 }

            Button {
                objectName: "uviity"
                visible: Oblikovka.login === ""
                Layout.alignment: Qt.AlignHCenter
                text: "\u{1F464}  " + T.signin
                highlighted: true
                onClicked: page.uviity()
            }
            RowLayout {
                visible: Oblikovka.login !== ""
                Layout.alignment: Qt.AlignHCenter
                Label { objectName: "login"; text: Oblikovka.login; font.pixelSize: 18 }
                Button {
                    objectName: "vyity"
                    flat: true
                    text: "\u21AA " + T.exit
                    onClicked: Nav.dialog(vyhidDialog, {}, null)
                }
            }
            MenuSeparator { visible: Oblikovka.login !== ""; Layout.fillWidth: true }

            Repeater {
                model: [
                    { icon: "\u267F", text: T.mainsite, link: "sait" },
                    { icon: "\u260E", text: T.support, link: "pidtrymka" },
                    { icon: "\u21BB", text: T.updateApp, link: "onovlennya" }
                ]
                delegate: Button {
                    required property var modelData
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 320
                    text: modelData.icon + "  " + modelData.text
                    onClicked: Oblikovka.launchUrlIfParent(Oblikovka.posylannya(modelData.link))
                }
            }
            Button {
                objectName: "settings"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 320
                text: "\u2699  " + T.settings
                onClicked: Nav.push(Qt.createComponent("../opcii/EkranOpcii.qml"), {}, null)
            }
            Button {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 320
                text: "\u2715  " + T.close
                onClicked: Oblikovka.zakrytyZastosunok()
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: page.width - 40
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                text: "Для переключення повноекранного режиму натисніть F11. Для переключення монітору Windows + Стрілка "
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                textFormat: Text.StyledText
                linkColor: "blue"
                text: "<a href='pryvatnist'>" + T.privacyPolicy + "</a>&nbsp;&nbsp;<a href='ugoda'>" + T.termsOfUse + "</a>"
                onLinkActivated: (link) => Oblikovka.launchUrlIfParent(Oblikovka.posylannya(link))
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
            Label {
                objectName: "versiya"
                Layout.alignment: Qt.AlignHCenter
                text: Oblikovka.versiya
            }
            Item { Layout.preferredHeight: 20 }
        }
    }
}
