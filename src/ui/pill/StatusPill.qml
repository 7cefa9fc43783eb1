import QtQuick
import Kolvexa.Kit
import Kolvexa.QuickAdd
import Kolvexa.Pill

// The pill's one row: a badge, up to three lines and, for the hard-mode block and the evening
// lock, a button at the trailing end. Exactly 400 wide and as high as its content with 8 above
// and below; the whole rectangle takes a tap. A coming block's row takes dropped files.
Item {
    id: pill

    required property StatusPillModel model

    readonly property string kind: model.kind
    readonly property color badgeColor: kind === "upcoming" ? Theme.categoryColor(model.category)
                                      : kind === "hardMode" ? Theme.nowLine
                                      : kind === "feierabend" ? Theme.accent
                                      : Theme.focus
    readonly property color eyebrowColor: kind === "hardMode" ? Theme.alertText
                                        : kind === "pause" ? Qt.rgba(185 / 255, 205 / 255, 1, 1)
                                        : Theme.accentSoft
    readonly property Item button: kind === "hardMode" ? solid : kind === "feierabend" ? ghost : null
    readonly property real linesHeight: eyebrow.implicitHeight
                                        + (title.visible ? 2 + title.implicitHeight : 0)
                                        + (sub.visible ? 2 + sub.implicitHeight : 0)
                                        + (refusalLine.visible ? 2 + refusalLine.implicitHeight : 0)

    // A file dropped on the row was not taken: its name and why.
    signal refused(string name, string reason)

    implicitWidth: 400
    // Plain bindings, no positioners: the size is right as soon as the content is set.
    implicitHeight: Math.max(36, linesHeight, button ? button.implicitHeight : 0) + 16

    GlassPanel {
        anchors.fill: parent
        radius: 18
    }

    TapHandler {
        onTapped: pill.model.tap()
    }

    // Files under the block shown when the drop happens, even if the pill has moved on to
    // another block by the time a copy is done.
    AttachmentDropTarget {
        id: dropTarget
        itemID: pill.kind === "upcoming" ? pill.model.itemID : ""
        onRefused: (name, reason) => {
            refusalLine.show(name, reason)
            pill.refused(name, reason)
        }
    }

    DropArea {
        anchors.fill: parent
        enabled: pill.kind === "upcoming"
        onEntered: pill.model.dragEntered()
        onDropped: drop => {
            const image = drop.formats.find(format => format.startsWith("image/")) ?? ""
            const action = dropTarget.take(drop.urls, image,
                                           image ? drop.getDataAsArrayBuffer(image) : new ArrayBuffer(0),
                                           drop.supportedActions)
            if (action !== Qt.IgnoreAction)
                drop.accept(action)
        }
    }

    Rectangle {
        id: badge
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        radius: 11
        color: Qt.rgba(pill.badgeColor.r, pill.badgeColor.g, pill.badgeColor.b, 0.18)

        SymbolIcon {
            anchors.centerIn: parent
            width: 14
            height: 14
            name: pill.model.symbol
            color: Theme.lighter(pill.badgeColor, 0.35)
        }
    }

    Item {
        id: lines
        x: badge.x + badge.width + 12
        width: (pill.button ? pill.button.x - 12 : pill.width - 10) - x
        height: pill.linesHeight
        anchors.verticalCenter: parent.verticalCenter

        Text {
            id: eyebrow
            width: parent.width
            text: pill.model.eyebrow
            textFormat: Text.PlainText
            color: pill.eyebrowColor
            font.pixelSize: 11
            font.bold: true
            font.letterSpacing: 0.6
            font.capitalization: Font.AllUppercase
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        Text {
            id: title
            y: eyebrow.implicitHeight + 2
            width: parent.width
            visible: text.length > 0
            text: pill.model.title
            textFormat: Text.PlainText
            color: Theme.ink
            font.pixelSize: 14
            font.weight: Font.DemiBold
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        Text {
            id: sub
            y: title.visible ? title.y + title.implicitHeight + 2 : eyebrow.implicitHeight + 2
            width: parent.width
            visible: text.length > 0
            text: pill.model.sub
            textFormat: Text.PlainText
            color: Theme.inkDim
            font.pixelSize: 12
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        // Why the last file dropped here was not taken, for a few seconds.
        AttachmentRefusalLine {
            id: refusalLine
            objectName: "pillRefusal"
            y: sub.visible ? sub.y + sub.implicitHeight + 2
                           : title.visible ? title.y + title.implicitHeight + 2 : eyebrow.implicitHeight + 2
            width: parent.width
            clearAfter: 8000
        }
    }

    SolidStyleButton {
        id: solid
        objectName: "pillButton"
        visible: pill.kind === "hardMode"
        x: pill.width - 10 - width
        anchors.verticalCenter: parent.verticalCenter
        implicitHeight: 32
        radius: 10
        text: visible ? pill.model.button : ""
        onClicked: pill.model.pressButton()
    }

    GhostStyleButton {
        id: ghost
        objectName: "pillButton"
        visible: pill.kind === "feierabend"
        x: pill.width - 10 - width
        anchors.verticalCenter: parent.verticalCenter
        implicitHeight: 32
        radius: 10
        fontSize: 12
        fontWeight: Font.Medium
        text: visible ? pill.model.button : ""
        onClicked: pill.model.pressButton()
    }
}
