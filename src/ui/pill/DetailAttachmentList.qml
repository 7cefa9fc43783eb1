pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.QuickAdd
import Kolvexa.Pill

// The item's attachments in stored order; pictures as cards. Removal only from a row's menu.
ColumnLayout {
    id: list

    required property DetailCardViewModel card

    visible: card.attachments.length > 0
    spacing: 8

    Repeater {
        model: list.card.attachments
        delegate: AttachmentRow {
            required property var modelData
            Layout.fillWidth: true
            attachment: modelData
            preview: true
            removable: true
            removeButton: false
            onRemoveRequested: list.card.removeAttachment(modelData.id)
        }
    }
}
