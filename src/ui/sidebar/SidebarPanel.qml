import QtQuick
import QtQuick.Window
import Kolvexa.Kit
import Kolvexa.QuickAdd
import Kolvexa.Sidebar

// The sidebar's window: the narrow and the wide view side by side, both hanging from the outer
// edge and growing towards the screen's middle, over the panel colour, with the resize handle
// along the inner edge. Where each view shows and how wide it is comes from the controller,
// which also places the window; without a compositor the panel is drawn opaque and square.
Window {
    id: panel

    objectName: "sidebarPanel"
    title: "Kolvexa"
    visible: false
    color: Sidebar.translucent ? "transparent" : Theme.panel

    readonly property bool dockedLeft: SidebarState.dockedLeft
    // Taking the keyboard here leaves an open detail card open: it belongs to this panel.
    readonly property bool keepsDetailCard: true

    // The sidebar stays on screen for the whole session: a close request from the window
    // manager (Alt+F4, a close command) is turned down, since nothing could bring it back.
    onClosing: close => close.accepted = false

    RoundedSurface {
        anchors.fill: parent
        visible: Sidebar.translucent
        radius: Sidebar.cornerRadius
        color: Qt.rgba(Theme.panel.r, Theme.panel.g, Theme.panel.b, 0.92)
        borderColor: Qt.rgba(1, 1, 1, 0.12)
        borderWidth: 1
    }

    Item {
        objectName: "narrowHost"
        width: Sidebar.narrowWidth
        height: parent.height
        x: panel.dockedLeft ? 0 : parent.width - width
        visible: Sidebar.narrowShown
        opacity: Sidebar.narrowOpacity
        clip: true

        SidebarNarrowView {
            anchors.fill: parent
        }
    }

    // The wide view is most of the sidebar's memory and of its work while nobody looks, so it
    // is made when the sidebar widens and given up a minute after it narrowed; a hover that
    // comes back within the minute finds it still there. Its quick-add text outlives it.
    Item {
        id: wideHost

        objectName: "wideHost"
        width: Sidebar.wideWidth
        height: parent.height
        x: panel.dockedLeft ? 0 : parent.width - width
        visible: shown
        opacity: Sidebar.wideOpacity
        clip: true

        readonly property bool shown: Sidebar.wideShown
        property string quickText: ""
        property bool kept: false
        // How long the view outlives a narrowing, in milliseconds.
        property int releaseAfter: 60000

        onShownChanged: {
            kept = !shown
            if (shown)
                release.stop()
            else
                release.restart()
        }

        Timer {
            id: release
            interval: wideHost.releaseAfter
            onTriggered: wideHost.kept = false
        }

        // A component bound to this file can't be made by a Loader in Qt 6.4, so qmllint calls
        // the view's reads of the host unqualified; each is marked.
        Loader {
            anchors.fill: parent
            active: wideHost.shown || wideHost.kept
            sourceComponent: SidebarWideView {
                id: view

                quickText: wideHost.quickText // qmllint disable unqualified
                onQuickTextChanged: wideHost.quickText = view.quickText // qmllint disable unqualified
                onNewReminder: attachments => ReminderSheetController.show(attachments)
                onKeyboardWanted: Sidebar.takeKeyboard()
            }
        }
    }

    // Files dropped anywhere on the panel, resting or wide, start one reminder with all of them
    // attached; a picture dragged as image data alone too. The controller widens the panel as a
    // drag enters. Only a copy is taken: a source that moves its file may delete it once the
    // drop is done.
    AttachmentDropTarget {
        id: dropTarget
        onDroppedTogether: attachments => ReminderSheetController.show(attachments)
        onRefused: (name, reason) => refusalNote.show(name, reason)
    }
    DropArea {
        objectName: "fileDrop"
        anchors.fill: parent
        onEntered: drag => {
            const usable = drag.hasUrls || drag.formats.some(format => format.startsWith("image/"))
            if (usable && (drag.supportedActions & Qt.CopyAction) !== 0)
                drag.accept(Qt.CopyAction)
            else
                drag.accepted = false
        }
        onDropped: drop => {
            if ((drop.supportedActions & Qt.CopyAction) === 0)
                return
            const image = drop.formats.find(format => format.startsWith("image/")) ?? ""
            const bytes = image !== "" ? drop.getDataAsArrayBuffer(image) : new ArrayBuffer(0)
            if (dropTarget.take(drop.urls, image, bytes, Qt.CopyAction) === Qt.CopyAction)
                drop.accept(Qt.CopyAction)
        }
    }

    // Why a file dropped on the panel was not taken, over the foot of the panel for a few
    // seconds; a tap dismisses it. Narrow, the note takes all the strip's width it can.
    RoundedSurface {
        objectName: "sidebarRefusal"
        visible: refusalNote.text.length > 0
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 8
        width: parent.width - (parent.width < 120 ? 8 : 16)
        height: refusalNote.implicitHeight + 16
        radius: 12
        color: Theme.panel
        borderColor: Qt.rgba(Theme.overdue.r, Theme.overdue.g, Theme.overdue.b, 0.5)
        borderWidth: 1

        AttachmentRefusalLine {
            id: refusalNote
            objectName: "sidebarRefusalText"
            x: panel.width < 120 ? 5 : 8
            y: 8
            width: parent.width - 2 * x
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: panel.width < 120 ? 10 : 11
            clearAfter: 8000
        }
        TapHandler {
            onTapped: refusalNote.clear()
        }
    }

    // The handle: 6 points along the inner edge. It holds the press; the controller follows the
    // pointer's global x itself, since the window moves under the pointer while it resizes.
    MouseArea {
        objectName: "resizeHandle"
        width: 6
        height: parent.height
        x: panel.dockedLeft ? parent.width - width : 0
        cursorShape: Qt.SizeHorCursor
        onPressed: Sidebar.beginResize()
        onReleased: Sidebar.endResize()
        onCanceled: Sidebar.endResize()
    }
}
