import QtQuick
import QtQuick.Window
import Kolvexa.Pill

// The pill's window: transparent around its row or card. The controller gives it its floating
// role, its place and size, and shows and hides it; it is made once.
Window {
    id: panel

    required property StatusPillModel model
    // The sidebar's pinned card stays open while the pill's card has the keyboard.
    readonly property bool keepsDetailCard: true

    visible: false
    color: "transparent"
    width: 400
    height: 52

    StatusPillRoot {
        width: panel.width
        height: panel.height
        model: panel.model
    }
}
