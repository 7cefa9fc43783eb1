pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window

// Thin strips along the edges and corners of a frameless window that let the window manager
// resize it. They lie above the content only where they are, a few points wide.
Item {
    id: edges
    required property Window window
    readonly property int grip: 6

    component Edge: Item {
        id: strip
        property int edge: 0
        property int cursor: Qt.ArrowCursor
        HoverHandler { cursorShape: strip.cursor }
        DragHandler {
            target: null
            onActiveChanged: if (active) edges.window.startSystemResize(strip.edge)
        }
    }

    Edge { edge: Qt.LeftEdge; cursor: Qt.SizeHorCursor; x: 0; y: edges.grip; width: edges.grip; height: parent.height - 2 * edges.grip }
    Edge { edge: Qt.RightEdge; cursor: Qt.SizeHorCursor; x: parent.width - edges.grip; y: edges.grip; width: edges.grip; height: parent.height - 2 * edges.grip }
    Edge { edge: Qt.TopEdge; cursor: Qt.SizeVerCursor; x: edges.grip; y: 0; width: parent.width - 2 * edges.grip; height: edges.grip }
    Edge { edge: Qt.BottomEdge; cursor: Qt.SizeVerCursor; x: edges.grip; y: parent.height - edges.grip; width: parent.width - 2 * edges.grip; height: edges.grip }
    Edge { edge: Qt.TopEdge | Qt.LeftEdge; cursor: Qt.SizeFDiagCursor; x: 0; y: 0; width: edges.grip; height: edges.grip }
    Edge { edge: Qt.TopEdge | Qt.RightEdge; cursor: Qt.SizeBDiagCursor; x: parent.width - edges.grip; y: 0; width: edges.grip; height: edges.grip }
    Edge { edge: Qt.BottomEdge | Qt.LeftEdge; cursor: Qt.SizeBDiagCursor; x: 0; y: parent.height - edges.grip; width: edges.grip; height: edges.grip }
    Edge { edge: Qt.BottomEdge | Qt.RightEdge; cursor: Qt.SizeFDiagCursor; x: parent.width - edges.grip; y: parent.height - edges.grip; width: edges.grip; height: edges.grip }
}
