import QtQuick
import Kolvexa.Kit
import Kolvexa.QuickAdd

// Why the last file dropped or pasted here was not taken, in the same words on every surface
// that takes files: a folder, pipe or device named like a picture, or a picture too large to
// copy. A copy that failed to be written is not named: such failures stay silent. With
// `clearAfter` (milliseconds) the line goes again by itself, on a surface that has no other
// moment to clear it.
Text {
    id: line

    property int clearAfter: 0

    // Shows the refusal an AttachmentDropTarget reported.
    function show(name: string, reason: string) {
        if (reason !== "notFile" && reason !== "tooLarge")
            return
        text = Texts.L("attachment.refused." + reason, [name])
        if (clearAfter > 0)
            clearing.restart()
    }
    function clear() {
        clearing.stop()
        text = ""
    }

    visible: text.length > 0
    font.pixelSize: 11
    color: Theme.alertText
    wrapMode: Text.Wrap
    textFormat: Text.PlainText

    Timer {
        id: clearing
        interval: line.clearAfter
        onTriggered: line.text = ""
    }
}
