import QtQuick
import QtQuick.Window
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Day

// The day window's own title bar, laid under and over the day's content: the bare background of
// the top strip moves the window (a double click zooms it), and the three window buttons sit at
// the left on the centre line of the top bar, 38 points below the window's top edge.
Item {
    id: chrome

    required property Window window
    // Where the buttons go: the first button's left edge, and their centre line.
    property real buttonsX: 22
    property real centreY: 38
    // The strip along the top, where a double click zooms the window.
    property real stripHeight: 64

    function toggleZoom() {
        if (window.visibility === Window.Maximized)
            window.showNormal()
        else
            window.showMaximized()
    }

    // Behind the content: presses on the background that no control takes fall through to it,
    // so the window moves by its background.
    Item {
        objectName: "dragArea"
        parent: chrome.parent
        z: -1
        width: chrome.width
        height: chrome.height

        DragHandler {
            target: null
            grabPermissions: PointerHandler.CanTakeOverFromAnything
            onActiveChanged: if (active) chrome.window.startSystemMove()
        }
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onDoubleTapped: (point) => {
                if (point.position.y < chrome.stripHeight)
                    chrome.toggleZoom()
            }
        }
    }

    Row {
        objectName: "windowButtons"
        x: chrome.buttonsX
        y: chrome.centreY - height / 2
        spacing: 6

        WindowButton {
            objectName: "closeButton"
            glyph: "close"
            accessibleName: Texts.L("window.close")
            onClicked: chrome.window.close()
        }
        WindowButton {
            objectName: "minimizeButton"
            glyph: "minimize"
            accessibleName: Texts.L("window.minimize")
            onClicked: chrome.window.showMinimized()
        }
        WindowButton {
            objectName: "zoomButton"
            glyph: chrome.window.visibility === Window.Maximized ? "restore" : "zoom"
            accessibleName: Texts.L("window.zoom")
            onClicked: chrome.toggleZoom()
        }
    }
}
