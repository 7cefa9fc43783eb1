import QtQuick
import QtQuick.Window
import Kolvexa.Kit
import Kolvexa.QuickAdd

// The quick-add panel's window: transparent around the view's rounded panel, 10 pixels on
// every side. The controller gives it its role, place and focus, and destroys it on close.
Window {
    id: panel

    signal closeRequested()

    width: 660
    height: 230
    visible: false
    color: "transparent"

    QuickAddView {
        objectName: "quickAddView"
        x: 10
        y: 10
        width: parent.width - 20
        height: Math.min(implicitHeight, parent.height - 20)
        onCloseRequested: panel.closeRequested()
    }
}
