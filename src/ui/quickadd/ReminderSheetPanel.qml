import QtQuick
import QtQuick.Window
import Kolvexa.QuickAdd

// The reminder sheet's window: transparent around the sheet's card, 20 on every side. The
// controller gives it its role, place and focus, and destroys it on close.
Window {
    id: panel

    // The attachments the sheet opens with, as maps of their stored form.
    property var initialAttachments: []
    // Cancel names every attachment (their image copies go), save none.
    signal closeRequested(var discarding)

    // The height the panel needs for the sheet as rows come and go. The controller sizes the
    // panel to it from the top-left where it opened.
    readonly property int wantedHeight: Math.ceil(sheet.height) + 40

    width: 600
    height: 400
    visible: false
    color: "transparent"

    ReminderSheet {
        id: sheet
        objectName: "reminderSheet"
        x: 20
        y: 20
        width: 560
        initialAttachments: panel.initialAttachments
        onCloseRequested: discarding => panel.closeRequested(discarding)
    }
}
