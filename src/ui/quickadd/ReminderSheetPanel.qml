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

    width: 600
    // Grows and shrinks with the sheet as rows come and go; its top stays where it opened.
    height: sheet.height + 40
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
