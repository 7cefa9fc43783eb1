import QtQuick
import QtQuick.Window
import Kolvexa.Kit
import Kolvexa.Shell

// The top strip of a frameless window: dragging it moves the window, a double click zooms it,
// and the window buttons sit at its right end.
Item {
    id: bar
    required property Window window
    implicitHeight: 44

    DragHandler {
        target: null
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: if (active) bar.window.startSystemMove()
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onDoubleTapped: bar.toggleZoom()
    }

    function toggleZoom() {
        if (window.visibility === Window.Maximized)
            window.showNormal()
        else
            window.showMaximized()
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        WindowButton {
            objectName: "minimizeButton"
            glyph: "minimize"
            accessibleName: Texts.L("window.minimize")
            onClicked: bar.window.showMinimized()
        }
        WindowButton {
            objectName: "zoomButton"
            glyph: bar.window.visibility === Window.Maximized ? "restore" : "zoom"
            accessibleName: Texts.L("window.zoom")
            onClicked: bar.toggleZoom()
        }
        WindowButton {
            objectName: "closeButton"
            glyph: "close"
            accessibleName: Texts.L("window.close")
            onClicked: bar.window.close()
        }
    }
}
