import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brinzola

// The application root: the navigator over the home page, the "404" page for unknown routes,
// and the language and theme chosen in the settings. A language or theme change only rebinds
// texts and colours, so the page stack and the state of pushed pages survive it.
ApplicationWindow {
    id: window

    title: T.title
    // Start-up shows the window at its size once the first screen is ready. Started full
    // screen, the window leaves it (F11) at this size.
    width: 1366
    height: 768

    Material.theme: MovaTema.tema === 0 ? Material.System : (MovaTema.tema === 2 ? Material.Dark : Material.Light)
    Material.accent: Barvy.akcent
    Material.primary: Barvy.osnovnyi

    // Theme changes fade linearly over 200 ms.
    color: Material.background
    Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.Linear } }

    StackView {
        id: stack
        objectName: "navigator"
        anchors.fill: parent
        focus: true
        initialItem: EkranIgor { objectName: "ListPage" }

        Keys.onBackPressed: Nav.maybePop()
        Keys.onEscapePressed: Nav.maybePop()
    }

    // F11 switches full screen on and off; off, the window comes back as it was before
    // (maximized, or at its size and place).
    property int vidnovytyVid: Window.Windowed
    Shortcut {
        sequence: "F11"
        context: Qt.ApplicationShortcut
        onActivated: {
            if (window.visibility === Window.FullScreen) {
                window.visibility = window.vidnovytyVid
            } else {
                window.vidnovytyVid = window.visibility === Window.Maximized ? Window.Maximized : Window.Windowed
                window.showFullScreen()
            }
        }
    }

    Component {
        id: unknownPage
        StorinkaVidsutnya { objectName: "UnknownPage" }
    }

    // Keeps the declarative part of the stack (home, and "404" over it) in step with the router.
    function applyRouter() {
        const wantUnknown = Router.isUnknown
        const top = stack.currentItem
        const showingUnknown = top !== null && top.objectName === "UnknownPage"
        if (wantUnknown && !showingUnknown) {
            const page = stack.push(unknownPage)
            page.StackView.removed.connect(function() { Router.pageRemoved("UnknownPage") })
        } else if (!wantUnknown && showingUnknown) {
            stack.pop()
        }
    }

    Connections {
        target: Router
        function onChanged() { window.applyRouter() }
    }

    Component.onCompleted: {
        // The theme as shown: the system's resolved to light or dark.
        Barvy.temna = Qt.binding(function() { return window.Material.theme === Material.Dark })
        Nav.stack = stack
        Nav.dialogParent = Overlay.overlay
        applyRouter()
        if (Pereglyad.materials !== "") Nav.push(Qt.resolvedUrl("ekrany/pereglyad/EkranPereglyadu.qml"))
        if (RozrobkaGry.materials !== "") Nav.push(Qt.resolvedUrl("ekrany/gra/EkranGry.qml"), RozrobkaGry.vlastyvosti())
    }
}
