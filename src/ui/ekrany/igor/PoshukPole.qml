import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// The app bar's title: the product logo, which a tap turns into the search field with topic
// suggestions; the clear button empties the search and brings the logo back. From the field the
// Down key goes into the suggestions, Up at the first one and Escape come back to the field.
Item {
    id: pole
    property var stan
    property bool shukaie: false
    signal vidkryty(int kod)

    implicitHeight: 56

    Image {
        id: logo
        objectName: "logo"
        anchors.verticalCenter: parent.verticalCenter
        height: 56
        fillMode: Image.PreserveAspectFit
        sourceSize.height: 56
        source: "image://svg/assets/Brinzola.svg"
        opacity: pole.shukaie ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 1000 } }
        NatyskKnopka {
            Accessible.name: T.showFinder
            onNatysnuto: {
                poshuk.active = true
                pole.shukaie = true
                poshuk.item.forceActiveFocus()
            }
        }
    }

    // Made at the first search, not with the catalogue.
    Loader {
        id: poshuk
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(parent.width, 720)
        active: false
        sourceComponent: TextField {
            id: field
            objectName: "poshuk"
            opacity: pole.shukaie ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 1000 } }
            placeholderText: T.enterTitle
            Accessible.name: T.search
            leftPadding: 36
            rightPadding: 36
            background: Rectangle { color: Qt.rgba(0, 0, 0, 0.12); radius: 4 }
            color: "white"
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.7)
            onTextEdited: {
                pole.stan.poshuk = text
                pidkazky.model = pole.stan.pidkazky(text)
                if (pidkazky.count > 0) spysok.open(); else spysok.close()
            }
            Keys.onDownPressed: if (spysok.opened) {
                pidkazky.currentIndex = 0
                pidkazky.forceActiveFocus()
            }
            Ikonka {
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                kod: "e8b6"  // search
                color: field.color
                Accessible.ignored: false
                Accessible.name: T.search
            }
            KnopkaPaneli {
                objectName: "clear"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                contentItem: Ikonka { kod: "e14c" }  // clear
                Accessible.name: T.clear
                onClicked: {
                    field.text = ""
                    pole.stan.poshuk = ""
                    spysok.close()
                    pole.shukaie = false
                }
            }

            Popup {
                id: spysok
                y: field.height
                width: field.width
                height: Math.min(300, pidkazky.contentHeight + 8)
                padding: 4
                ListView {
                    id: pidkazky
                    anchors.fill: parent
                    clip: true
                    function vybraty(index) {
                        spysok.close()
                        const kod = pole.stan.vybratyPidkazku(field.text, index)
                        if (kod !== 0) {
                            field.text = pole.stan.poshuk
                            pole.vidkryty(kod)
                        }
                    }
                    Keys.onSpacePressed: vybraty(currentIndex)
                    Keys.onUpPressed: if (currentIndex > 0) decrementCurrentIndex(); else field.forceActiveFocus()
                    Keys.onEscapePressed: field.forceActiveFocus()
                    // The topic's title, and under it in smaller type its collection and number.
                    delegate: ItemDelegate {
                        id: pidkazka
                        required property var modelData
                        required property int index
                        readonly property string zvidky: modelData.zbirnyk + " · " + T.topicNumber.arg(modelData.nomer)
                        objectName: "pidkazka" + index
                        width: ListView.view.width
                        text: modelData.tema
                        Accessible.description: zvidky
                        highlighted: ListView.isCurrentItem && pidkazky.activeFocus
                        Accessible.onPressAction: clicked()
                        onClicked: pidkazky.vybraty(index)
                        contentItem: Column {
                            spacing: 2
                            Label {
                                width: parent.width
                                text: pidkazka.text
                                font.pixelSize: 16
                                elide: Text.ElideRight
                                Accessible.ignored: true
                            }
                            Label {
                                width: parent.width
                                text: pidkazka.zvidky
                                font.pixelSize: 12
                                color: pidkazka.Material.secondaryTextColor
                                elide: Text.ElideRight
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
        }
    }
}
