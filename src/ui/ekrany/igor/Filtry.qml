import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brinzola

// The grade and subject menus above the grid. The captions sit straight on the page background,
// so they take the theme's text colour.
Item {
    id: filtry
    property var stan
    height: 83

    RowLayout {
        anchors.centerIn: parent
        spacing: 16
        ColumnLayout {
            Label { text: T.class; font.family: "Roboto"; color: filtry.Material.foreground }
            ComboBox {
                objectName: "klas"
                Layout.preferredWidth: 220
                font.family: "Roboto"
                model: stan.klasy
                currentIndex: stan.klas
                onActivated: (index) => stan.vybratyKlas(index)
            }
        }
        ColumnLayout {
            Label { text: T.subject; font.family: "Roboto"; color: filtry.Material.foreground }
            ComboBox {
                objectName: "predmet"
                Layout.preferredWidth: 220
                font.family: "Roboto"
                model: stan.predmety
                currentIndex: stan.predmet
                onActivated: (index) => stan.vybratyPredmet(index)
            }
        }
    }
}
