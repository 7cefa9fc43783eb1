pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.QuickAdd

// The sheet in which the user writes one new reminder: title, day and time, repeat rule,
// attachments and a note. Escape cancels, Ctrl+Return saves; files and pictures dropped anywhere
// on the sheet join its attachments.
RoundedSurface {
    id: sheet

    property var initialAttachments: []
    readonly property ReminderSheetModel model: sheetModel
    signal closeRequested(var discarding)

    implicitHeight: column.implicitHeight + 44
    height: implicitHeight
    radius: 24
    color: Theme.panel
    borderColor: Theme.border
    borderWidth: 1

    ReminderSheetModel {
        id: sheetModel
        objectName: "reminderSheetModel"
        state: AppState
        texts: Texts.source
        onCloseRequested: discarding => sheet.closeRequested(discarding)
    }
    Component.onCompleted: sheetModel.addAll(sheet.initialAttachments)

    AttachmentDropTarget {
        id: dropTarget
        onAdded: attachment => sheetModel.add(attachment)
        onRefused: (name, reason) => refusalLine.show(name, reason)
    }
    DropArea {
        id: dropArea
        anchors.fill: parent
        onDropped: drop => {
            let format = ""
            for (const f of drop.formats) {
                if (f.startsWith("image/")) {
                    format = f
                    break
                }
            }
            const bytes = format !== "" ? drop.getDataAsArrayBuffer(format) : new ArrayBuffer(0)
            const action = dropTarget.take(drop.urls, format, bytes, drop.supportedActions)
            if (action !== Qt.IgnoreAction)
                drop.accept(action)
        }
    }

    // The link button reads the clipboard through a target of its own, so that it can tell
    // what the read brought before anything joins the sheet.
    // What the clipboard holds arrives later (pictures in it are copied off the main thread):
    // the sheet looks at the read once all that the paste announced has come or been refused.
    AttachmentDropTarget {
        id: linkReader

        property var read: []
        property int refusals: 0
        // How many the paste announced; -1 while it is being asked.
        property int coming: -1

        function settle() {
            if (coming < 0 || read.length + refusals < coming)
                return
            const all = read
            read = []
            refusals = 0
            coming = -1
            sheetModel.addLinkFrom(all)
        }

        onAdded: attachment => {
            linkReader.read = linkReader.read.concat([attachment])
            linkReader.settle()
        }
        onRefused: {
            linkReader.refusals += 1
            linkReader.settle()
        }
    }
    function addLink() {
        linkReader.read = []
        linkReader.refusals = 0
        linkReader.coming = -1
        linkReader.coming = linkReader.paste(false)
        linkReader.settle()
    }

    // Ctrl+V pastes attachments while no text field has the keyboard: a focused field takes
    // the paste for its own text before this shortcut sees it.
    Shortcut {
        sequences: [StandardKey.Paste] // qmllint disable unqualified
        onActivated: dropTarget.paste(false)
    }
    Shortcut {
        sequence: "Esc"
        onActivated: sheetModel.cancel()
    }
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: sheetModel.canSave
        onActivated: sheetModel.save()
    }

    component FieldLabelText: Text {
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Theme.inkDim
    }

    ColumnLayout {
        id: column
        x: 22
        y: 22
        width: sheet.width - 44
        spacing: 16

        // Header
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            RoundedSurface {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                radius: 11
                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.14)
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 15
                    height: 15
                    name: "bell.fill"
                    color: Theme.accent
                }
            }
            Text {
                text: Texts.L("reminder.new")
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: Theme.ink
            }
            Item { Layout.fillWidth: true }
            RoundedSurface {
                Layout.preferredWidth: escText.implicitWidth + 14
                Layout.preferredHeight: escText.implicitHeight + 6
                radius: 7
                color: "transparent"
                borderColor: Theme.controlBorder
                borderWidth: 1
                Text {
                    id: escText
                    anchors.centerIn: parent
                    text: "Esc"
                    font.pixelSize: 11
                    color: Theme.inkDim
                }
            }
        }

        // Title
        RoundedSurface {
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            radius: 14
            color: Qt.rgba(Theme.backdrop.r, Theme.backdrop.g, Theme.backdrop.b, 0.5)
            borderColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, titleInput.activeFocus ? 0.8 : 0.3)
            borderWidth: 1
            TextInput {
                id: titleInput
                objectName: "reminderTitle"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                focus: true
                activeFocusOnTab: true
                font.pixelSize: 17
                font.weight: Font.Medium
                color: Theme.ink
                selectByMouse: true
                text: sheetModel.title
                onTextEdited: sheetModel.title = text
                Accessible.name: Texts.L("reminder.title.prompt")
                Text {
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    visible: titleInput.length === 0 && !titleInput.preeditText
                    text: Texts.L("reminder.title.prompt")
                    font: titleInput.font
                    color: Theme.inkFaint
                }
            }
        }

        // When: the day (in the date field or with the chips below), the time and the repeat rule
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            ColumnLayout {
                spacing: 6
                Layout.alignment: Qt.AlignBottom
                FieldLabelText { text: Texts.L("reminder.date") }
                DateField {
                    objectName: "reminderDate"
                    Layout.preferredHeight: 36
                    date: sheetModel.day
                    onPicked: day => sheetModel.day = day
                }
            }
            ColumnLayout {
                spacing: 6
                Layout.alignment: Qt.AlignBottom
                FieldLabelText { text: Texts.L("reminder.time") }
                MinuteField {
                    objectName: "reminderTime"
                    minutes: sheetModel.minuteOfDay
                    onModified: sheetModel.minuteOfDay = minutes
                }
            }
            ColumnLayout {
                spacing: 6
                Layout.alignment: Qt.AlignBottom
                FieldLabelText { text: Texts.L("reminder.repeat") }
                RowLayout {
                    spacing: 6
                    Layout.preferredHeight: 36
                    MenuPicker {
                        objectName: "reminderRepeat"
                        model: sheetModel.repeatChoices
                        currentIndex: sheetModel.repeatChoice
                        onActivated: index => sheetModel.repeatChoice = index
                    }
                    Stepper {
                        objectName: "reminderMonths"
                        visible: sheetModel.repeatChoice === 4
                        from: 2
                        to: 24
                        value: sheetModel.months
                        onModified: sheetModel.months = value
                    }
                    Text {
                        visible: sheetModel.repeatChoice === 4
                        text: Texts.L("reminder.repeat.everyMonths", [sheetModel.months])
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.ink
                    }
                }
            }
            Item { Layout.fillWidth: true }
        }

        // Quick dates
        Row {
            spacing: 6
            Repeater {
                model: sheetModel.quickDates
                delegate: T.AbstractButton {
                    id: chip
                    required property var modelData
                    required property int index
                    objectName: "quickDate-" + index
                    implicitWidth: implicitContentWidth + 24
                    implicitHeight: 30
                    focusPolicy: Qt.TabFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.label
                    Accessible.selected: modelData.selected
                    onClicked: sheetModel.pickQuickDate(chip.index)

                    background: RoundedSurface {
                        radius: 15
                        color: chip.modelData.selected ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.16)
                                                       : Theme.white(0.06)
                        borderColor: Theme.accent
                        borderWidth: chip.visualFocus ? 2 : 0
                    }
                    contentItem: Text {
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: chip.modelData.label
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: chip.modelData.selected ? Font.DemiBold : Font.Normal
                        color: chip.modelData.selected ? Theme.accentSoft : Theme.inkSoft
                    }
                }
            }
        }

        // Attachments
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                FieldLabelText { text: Texts.L("reminder.attachments") }
                Item { Layout.fillWidth: true }
                Repeater {
                    model: [{ icon: "doc", key: "attachment.kind.file", kind: "file" },
                        { icon: "link", key: "attachment.kind.link", kind: "link" },
                        { icon: "photo", key: "attachment.kind.image", kind: "image" }]
                    delegate: T.AbstractButton {
                        id: smallButton
                        required property var modelData
                        objectName: "attachButton." + modelData.kind
                        Layout.preferredWidth: smallRow.implicitWidth + 20
                        Layout.preferredHeight: 28
                        focusPolicy: Qt.TabFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: Texts.L(modelData.key)
                        onClicked: {
                            const kind = smallButton.modelData.kind
                            if (kind === "link")
                                sheet.addLink()
                            // A picture: the clipboard's first, else the chooser limited to pictures.
                            else if (kind === "file" || dropTarget.paste(true) === 0)
                                dropTarget.choose(kind === "image")
                        }

                        background: RoundedSurface {
                            radius: 9
                            color: Theme.white(0.06)
                            borderColor: smallButton.visualFocus ? Theme.accent : Theme.controlBorder
                            borderWidth: smallButton.visualFocus ? 2 : 1
                        }
                        contentItem: Item {}

                        Row {
                            id: smallRow
                            anchors.centerIn: parent
                            spacing: 5
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 11
                                height: 11
                                name: smallButton.modelData.icon
                                color: Theme.inkSoft
                            }
                            Text {
                                text: Texts.L(smallButton.modelData.key)
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: Theme.inkSoft
                            }
                        }
                    }
                }
            }
            // The link being typed: Return or the button adds it.
            RoundedSurface {
                objectName: "linkRow"
                visible: sheetModel.linkOpen
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                radius: 12
                color: Theme.white(0.045)
                borderColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.8)
                borderWidth: linkInput.activeFocus ? 1 : 0
                onVisibleChanged: if (visible) linkInput.forceActiveFocus()

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 8

                    TextInput {
                        id: linkInput
                        objectName: "linkInput"
                        Layout.fillWidth: true
                        clip: true
                        activeFocusOnTab: true
                        font.pixelSize: 13
                        color: Theme.ink
                        selectByMouse: true
                        text: sheetModel.linkDraft
                        onTextEdited: sheetModel.linkDraft = text
                        onAccepted: sheetModel.commitLink()

                        Text {
                            anchors.fill: parent
                            verticalAlignment: Text.AlignVCenter
                            visible: linkInput.length === 0 && !linkInput.preeditText
                            text: "https://"
                            font: linkInput.font
                            color: Theme.inkFaint
                            textFormat: Text.PlainText
                        }
                    }
                    GhostStyleButton {
                        objectName: "linkAddButton"
                        // 90 wide, or as wide as its word needs ("Hinzufügen" is wider).
                        Layout.preferredWidth: Math.max(90, implicitWidth)
                        implicitHeight: 28
                        radius: 9
                        fontSize: 12
                        text: Texts.L("reminder.link.add")
                        onClicked: sheetModel.commitLink()
                    }
                }
            }
            Repeater {
                model: sheetModel.attachments
                delegate: AttachmentRow {
                    required property var modelData
                    Layout.fillWidth: true
                    attachment: modelData
                    removable: true
                    removeButton: true
                    onRemoveRequested: sheetModel.remove(modelData.id)
                }
            }
            AttachmentDropZone {
                Layout.fillWidth: true
                title: Texts.L(dropArea.containsDrag ? "reminder.drop.release" : "reminder.drop")
                subtitle: Texts.L("reminder.drop.hint")
                targeted: dropArea.containsDrag
            }
            // Why the last file dropped or pasted was not taken.
            AttachmentRefusalLine {
                id: refusalLine
                objectName: "refusalLine"
                Layout.fillWidth: true
            }
        }

        // Note
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            FieldLabelText { text: Texts.L("reminder.note") }
            RoundedSurface {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(Math.max(noteInput.contentHeight, noteMetrics.height * 3),
                                                 noteMetrics.height * 6) + 24
                radius: 14
                color: Qt.rgba(Theme.backdrop.r, Theme.backdrop.g, Theme.backdrop.b, 0.5)
                borderColor: noteInput.activeFocus ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.8)
                                                   : Theme.controlBorder
                borderWidth: 1
                TextEdit {
                    id: noteInput
                    objectName: "reminderNote"
                    anchors.fill: parent
                    anchors.margins: 12
                    clip: true
                    activeFocusOnTab: true
                    // Tab goes on to the buttons, as everywhere in the sheet: a note has no use
                    // for tab characters.
                    Keys.onTabPressed: noteInput.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: noteInput.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    font.pixelSize: 14
                    color: Theme.ink
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    selectByMouse: true
                    text: sheetModel.note
                    onTextChanged: sheetModel.note = text
                    Text {
                        anchors.fill: parent
                        visible: noteInput.length === 0 && !noteInput.preeditText
                        text: Texts.L("detail.note.prompt")
                        font: noteInput.font
                        color: Theme.inkFaint
                    }
                }
                FontMetrics {
                    id: noteMetrics
                    font: noteInput.font
                }
            }
        }

        // Footer
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Text {
                objectName: "reminderSummary"
                text: sheetModel.summary
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.inkDim
            }
            Item { Layout.fillWidth: true }
            GhostStyleButton {
                objectName: "reminderCancel"
                Layout.preferredWidth: 120
                Layout.preferredHeight: 40
                text: Texts.L("action.cancel")
                onClicked: sheetModel.cancel()
            }
            AccentStyleButton {
                id: saveButton
                objectName: "reminderSave"
                Layout.preferredWidth: 150
                Layout.preferredHeight: 40
                enabled: sheetModel.canSave
                text: Texts.L("reminder.save")
                contentItem: Item {
                    Row {
                    anchors.centerIn: parent
                    spacing: 8
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: saveButton.text
                        textFormat: Text.PlainText
                        font: saveButton.font
                        color: Theme.onLight
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Ctrl ↵"
                        font.pixelSize: 11
                        color: Theme.onLight
                        opacity: 0.7
                    }
                    }
                }
                onClicked: sheetModel.save()
            }
        }
    }
}
