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

    header: Panel {
        Material.foreground: "white"
        RowLayout {
            anchors.fill: parent
            KnopkaPaneli {
                objectName: "nazad"
                contentItem: Ikonka { kod: "e5c4" }  // arrow_back
                Accessible.name: T.back
                onClicked: Nav.maybePop()
            }
            Item { Layout.fillWidth: true }
            RowLayout {
                spacing: 8
                Ikonka { kod: "e853" }  // account_circle
                Label { text: T.profile; font.pixelSize: 18 }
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
                Dialogy.showMessage(T.signedIn.arg(Oblikovka.login), function() {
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

            KnopkaZIkonkoyu {
                objectName: "uviity"
                visible: Oblikovka.login === ""
                Layout.alignment: Qt.AlignHCenter
                ikonka: "ea77"  // login
                text: T.signin
                highlighted: true
                onClicked: page.uviity()
            }
            RowLayout {
                visible: Oblikovka.login !== ""
                Layout.alignment: Qt.AlignHCenter
                Label { objectName: "login"; text: Oblikovka.login; font.pixelSize: 18 }
                KnopkaZIkonkoyu {
                    objectName: "vyity"
                    flat: true
                    ikonka: "e9ba"  // logout
                    text: T.exit
                    onClicked: Nav.dialog(vyhidDialog, {}, null)
                }
            }
            MenuSeparator { visible: Oblikovka.login !== ""; Layout.fillWidth: true }

            Repeater {
                // Icons: public (the globe), support_agent, system_update.
                model: [
                    { ikonka: "e80b", text: T.mainsite, link: "sait" },
                    { ikonka: "f0e2", text: T.support, link: "pidtrymka" },
                    { ikonka: "e62a", text: T.updateApp, link: "" }
                ]
                delegate: KnopkaZIkonkoyu {
                    required property var modelData
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 320
                    ikonka: modelData.ikonka
                    text: modelData.text
                    // The update link asks the desktop first whether it has a software centre.
                    onClicked: modelData.link === "" ? Oblikovka.vidkrytyOnovlennya()
                                                     : Oblikovka.launchUrlIfParent(Oblikovka.posylannya(modelData.link))
                }
            }
            KnopkaZIkonkoyu {
                objectName: "postup"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 320
                ikonka: "e26b"  // bar_chart
                text: T.progressPage
                onClicked: Nav.push(Qt.createComponent("../postup/EkranPostupu.qml"), {}, null)
            }
            KnopkaZIkonkoyu {
                objectName: "settings"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 320
                ikonka: "e8b8"  // settings
                text: T.settings
                onClicked: Nav.push(Qt.createComponent("../opcii/EkranOpcii.qml"), {}, null)
            }
            KnopkaZIkonkoyu {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 320
                ikonka: "e5cd"  // close
                text: T.close
                onClicked: Oblikovka.zakrytyZastosunok()
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: page.width - 40
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                text: T.fullScreenHint
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 4
                Repeater {
                    model: [{ text: T.privacyPolicy, link: "pryvatnist" }, { text: T.termsOfUse, link: "ugoda" }]
                    delegate: KnopkaPosylannya {
                        required property var modelData
                        text: modelData.text
                        onClicked: Oblikovka.launchUrlIfParent(Oblikovka.posylannya(modelData.link))
                    }
                }
            }
            Label {
                objectName: "versiya"
                Layout.alignment: Qt.AlignHCenter
                text: Oblikovka.versiya
                Accessible.name: T.version.arg(Oblikovka.versiya.replace(/^v/, ""))
            }
            Item { Layout.preferredHeight: 20 }
        }
    }
}
