pragma Singleton
import QtQuick
import QtQuick.Controls

// The imperative moves between screens, all on the application's one navigator:
// push a page and get the value it is popped with, pop with a value, pop only when possible,
// and modal dialogs that hand back the value they were closed with.
QtObject {
    id: nav

    // Set by the application root.
    property var stack: null
    property var dialogParent: null

    // Pushes a page (a Component or a URL) and calls onPopped(value) once it leaves the stack.
    function push(page, properties, onPopped) {
        const item = stack.push(page, properties || {})
        item.StackView.removed.connect(function() {
            const value = item.navResult
            if (onPopped) onPopped(value)
        })
        return item
    }

    // Pops the top page with an optional value; the home page is never popped.
    function pop(value) {
        if (stack.depth <= 1) return false
        if (stack.currentItem) stack.currentItem.navResult = value
        stack.pop()
        return true
    }

    function canPop() { return stack !== null && stack.depth > 1 }

    function maybePop(value) { return canPop() ? pop(value) : false }

    readonly property Component snackComponent: Qt.createComponent("vi4ky/SnackBar.qml")

    // A short message at the bottom of the window.
    function snack(text) {
        const bar = snackComponent.createObject(dialogParent, { text: text })
        bar.open()
        return bar
    }

    // Shows a modal dialog (a Component whose root is a Popup/Dialog) and calls onClosed(value)
    // with the value passed to its close(value) function, or undefined.
    function dialog(component, properties, onClosed) {
        const popup = component.createObject(dialogParent, properties || {})
        popup.modal = true
        popup.closed.connect(function() {
            // When the window itself goes away, its open popups close while half destroyed:
            // there is nothing left to hand back then.
            let value
            try {
                value = popup.navResult
                popup.destroy()
            } catch (gone) {
                return
            }
            if (onClosed) onClosed(value)
        })
        popup.open()
        return popup
    }
}
