import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// The grade and subject menus above the grid, on the page's own colour (the cards pass under
// it) and without a shadow. The captions take the theme's text colour.
Rectangle {
    id: filtry
    property var stan
    implicitHeight: 83
    color: Material.background

    RowLayout {
        anchors.centerIn: parent
        spacing: 16
        ColumnLayout {
            // The menu's name says it.
            Label { text: T.class; font.family: "Roboto"; color: filtry.Material.foreground; Accessible.ignored: true }
            FiltrMenu {
                objectName: "klas"
                Accessible.name: T.class + ": " + displayText
                Layout.preferredWidth: 220
                model: stan.klasy
                currentIndex: stan.klas
                onActivated: (index) => stan.vybratyKlas(index)
            }
        }
        ColumnLayout {
            // The menu's name says it.
            Label { text: T.subject; font.family: "Roboto"; color: filtry.Material.foreground; Accessible.ignored: true }
            FiltrMenu {
                objectName: "predmet"
                Accessible.name: T.subject + ": " + displayText
                Layout.preferredWidth: 220
                model: stan.predmety
                currentIndex: stan.predmet
                onActivated: (index) => stan.vybratyPredmet(index)
            }
        }
    }
}
