import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.QuickAdd

// One attachment: a compact row (kind symbol, name, subtitle, one action), or for a readable
// image with `preview` on, a card with the picture. A tap opens it; the context menu offers
// open, reveal and, with `removable`, remove. The row deletes nothing itself.
RoundedSurface {
    id: row

    // The attachment as a map of its stored keys: id, kind, name, location, addedAt.
    required property var attachment
    property bool preview: false
    property bool removable: false
    property bool removeButton: false
    signal removeRequested()

    readonly property string kind: attachment.kind
    // Asked again whenever the row shows, its window comes back or the user acts on it: nothing
    // tells the program that a file was moved or deleted outside.
    property bool missing: false
    // Whether the attachment is still there, asked now.
    function recheck(): bool {
        missing = !AttachmentActions.exists(attachment)
        return !missing
    }
    function openIt() {
        if (recheck())
            AttachmentActions.open(attachment)
    }
    function revealIt() {
        if (recheck())
            AttachmentActions.reveal(attachment)
    }
    onAttachmentChanged: recheck()
    onVisibleChanged: if (visible) recheck()
    Window.onVisibilityChanged: recheck()
    Window.onActiveChanged: recheck()
    Component.onCompleted: recheck()
    readonly property bool showsCard: preview && kind === "image" && !missing && thumbnail.ready
    readonly property string subtitle: {
        if (missing)
            return Texts.L("attachment.missing")
        if (kind === "file")
            return Texts.L("attachment.kind.file")
        if (kind === "image")
            return Texts.L("attachment.kind.image")
        const host = AttachmentActions.host(attachment.location)
        return host.length > 0 ? host : Texts.L("attachment.kind.link")
    }

    implicitHeight: showsCard ? 96 : compact.implicitHeight + 16
    radius: 12
    color: Theme.white(0.045)
    borderColor: Theme.white(0.07)
    borderWidth: 1
    clip: true
    Accessible.role: Accessible.Button
    Accessible.name: attachment.name + ", " + subtitle
    Accessible.onPressAction: openIt()

    // Read off the main thread, at the size it is shown, and cut to the card's corners.
    RoundedPicture {
        id: thumbnail
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        // The card's height from the start, so the picture is read once.
        height: 96
        visible: row.showsCard
        radius: row.radius
        shadeHeight: cardName.implicitHeight + 12
        path: row.preview && row.kind === "image" ? row.attachment.location : ""
    }

    // The name on the picture's shade.
    Item {
        visible: row.showsCard
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: cardName.implicitHeight + 12

        Text {
            id: cardName
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            verticalAlignment: Text.AlignVCenter
            text: row.attachment.name
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Theme.ink
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }

    // The card's rim, drawn over the picture.
    RoundedSurface {
        visible: row.showsCard
        anchors.fill: parent
        radius: row.radius
        borderColor: row.borderColor
        borderWidth: row.borderWidth
    }

    Row {
        visible: row.showsCard
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        spacing: 4

        AttachmentIconButton {
            symbol: "folder"
            label: Texts.L("attachment.reveal")
            onClicked: row.revealIt()
        }

        AttachmentIconButton {
            visible: row.removable && row.removeButton
            symbol: "xmark"
            label: Texts.L("attachment.remove")
            onClicked: row.removeRequested()
        }
    }

    RowLayout {
        id: compact
        visible: !row.showsCard
        anchors.fill: parent
        anchors.margins: 8
        spacing: 10

        RoundedSurface {
            Layout.preferredWidth: 34
            Layout.preferredHeight: 34
            radius: 10
            color: Theme.white(0.06)

            SymbolIcon {
                anchors.centerIn: parent
                width: 14
                height: 14
                name: row.kind === "link" ? "link" : row.kind === "image" ? "photo" : "doc"
                color: row.missing ? Theme.inkFaint : Theme.inkSoft
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "attachmentName"
                Layout.fillWidth: true
                text: row.attachment.name
                font.pixelSize: 13
                font.weight: Font.DemiBold
                font.strikeout: row.missing
                color: row.missing ? Theme.inkDim : Theme.ink
                elide: row.kind === "link" ? Text.ElideRight : Text.ElideMiddle
                maximumLineCount: 1
                textFormat: Text.PlainText
            }

            Text {
                objectName: "attachmentSubtitle"
                Layout.fillWidth: true
                text: row.subtitle
                font.pixelSize: 11
                color: row.missing ? Theme.alertText : Theme.inkDim
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }

        AttachmentIconButton {
            objectName: "attachmentAction"
            visible: row.kind === "link" || !row.missing
            symbol: row.kind === "link" ? "arrow.up.right" : "folder"
            label: row.kind === "link" ? Texts.L("attachment.open") : Texts.L("attachment.reveal")
            onClicked: row.kind === "link" ? row.openIt() : row.revealIt()
        }

        AttachmentIconButton {
            objectName: "attachmentRemove"
            visible: row.removable && row.removeButton
            symbol: "xmark"
            label: Texts.L("attachment.remove")
            onClicked: row.removeRequested()
        }
    }

    TapHandler {
        onTapped: row.openIt()
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: {
            row.recheck()
            menu.popup()
        }
    }

    HoverHandler {
        id: hover
    }

    PlainToolTip {
        visible: hover.hovered && !menu.visible
        text: row.attachment.location
    }

    Menu {
        id: menu

        MenuItem {
            text: Texts.L("attachment.open")
            enabled: !row.missing
            onTriggered: row.openIt()
        }

        MenuItem {
            text: Texts.L("attachment.reveal")
            visible: row.kind !== "link"
            height: visible ? implicitHeight : 0
            enabled: !row.missing
            onTriggered: row.revealIt()
        }

        MenuSeparator {
            visible: row.removable
            height: visible ? implicitHeight : 0
        }

        MenuItem {
            text: Texts.L("attachment.remove")
            visible: row.removable
            height: visible ? implicitHeight : 0
            onTriggered: row.removeRequested()
        }
    }
}
