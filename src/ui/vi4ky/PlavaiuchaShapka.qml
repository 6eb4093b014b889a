import QtQuick

// A header over the top of a list or grid: it scrolls away with the content and comes back as
// soon as the content is scrolled back, wherever that happens, not only at the top. The view
// keeps room for it with a header item of the same height; place this over the view, at its top.
Item {
    id: shapka
    required property Flickable flickable

    // How far the view is scrolled, held within its content (so overscrolling and springing
    // back at either end moves nothing), and how much of the header scrolling has hidden.
    readonly property real prokrutka: Math.max(0, Math.min(flickable.contentY - flickable.originY,
                                                            flickable.contentHeight - flickable.height))
    property real poperednia: 0
    property real skhovano: 0

    onProkrutkaChanged: {
        skhovano = Math.max(0, Math.min(height, skhovano + prokrutka - poperednia))
        poperednia = prokrutka
    }

    // Where the header sits in the content while the view is at (or pulled past) its top.
    y: Math.max(-skhovano, flickable.originY - flickable.contentY)
}
