import QtQuick
import Kolvexa.Pill

// Placed by the sidebar's timeline behind its rows: reports where the row whose card is shown
// lies on screen, and where the sidebar's inner edge is, whenever the row or the window moves.
// Written a turn later, so a layout pass never writes into the model it is reading.
Item {
    id: reporter

    required property DetailCardModel cardModel
    // The row in this item's coordinates; an empty rectangle reports no anchor.
    property rect rect
    property bool dockedLeft: false

    function report() {
        nextTurn.restart()
    }

    Timer {
        id: nextTurn
        interval: 0
        onTriggered: reporter.write()
    }

    function write() {
        if (!cardModel)
            return
        const window = reporter.Window.window
        if (!window || (rect.width <= 0 && rect.height <= 0)) {
            cardModel.anchor = Qt.rect(0, 0, 0, 0)
        } else {
            const corner = mapToGlobal(rect.x, rect.y)
            cardModel.anchor = Qt.rect(corner.x, corner.y, rect.width, rect.height)
        }
        cardModel.sidebarEdge = window ? (dockedLeft ? window.x + window.width : window.x) : 0
    }

    enabled: false
    onRectChanged: report()
    onDockedLeftChanged: report()
    Window.onWindowChanged: report()
    Component.onCompleted: report()

    Connections {
        target: reporter.Window.window
        function onXChanged() { reporter.report() }
        function onYChanged() { reporter.report() }
        function onWidthChanged() { reporter.report() }
        function onHeightChanged() { reporter.report() }
    }
}
