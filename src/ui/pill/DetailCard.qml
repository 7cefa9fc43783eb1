import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.QuickAdd
import Kolvexa.Pill

// One timeline item in a floating card: what it is and where it stands, its title with the done
// button, its time and one more fact, then the time editor, the purpose question or goal, the
// attachments, the note, a drop zone and the actions. The host gives it a width (320 beside the
// sidebar, 400 in the unfolded pill) and takes its implicit height. Titles, notes, names and
// places come from outside: every text shows as plain text.
Item {
    id: card

    // The host's card model: the card pins its item through it and registers its area in it.
    property DetailCardModel cardModel
    // The item shown; the sidebar passes the model's shownID, the pill its block's id.
    property string itemID
    // Whether the header shows a close button; it emits closeRequested.
    property bool closable: false

    signal closeRequested

    // The time editor: open or not, and the day (from today) and minute being edited.
    property bool editingTime: false
    property int draftDay: 0
    property int draftMinute: 0

    readonly property DetailCardViewModel viewModel: vm
    readonly property color tint: vm.tone === "overdue" ? Theme.overdue
                                : vm.tone === "nowLine" ? Theme.nowLine
                                : Theme.categoryColor(vm.tone)
    readonly property color inkLight: Qt.rgba(228 / 255, 230 / 255, 236 / 255, 1)

    objectName: "detailCard"
    implicitWidth: 320
    implicitHeight: vm.found ? content.implicitHeight + 28 : 0
    visible: vm.found
    Accessible.role: Accessible.Grouping
    Accessible.name: Texts.L("detail.label", [vm.title])

    function pin() {
        if (cardModel)
            cardModel.pin(itemID, true)
    }

    // Where the card lies in its window, so that a click inside keeps a pinned card open.
    function reportArea() {
        if (cardModel && Window.window)
            cardModel.setCardArea(Window.window, mapToItem(null, 0, 0, width, height))
    }
    onWidthChanged: reportArea()
    onHeightChanged: reportArea()
    onXChanged: reportArea()
    onYChanged: reportArea()
    onCardModelChanged: reportArea()
    Window.onWindowChanged: reportArea()

    // A new item: its stored note, and the time editor closed.
    function loadItem() {
        editingTime = false
        refusalLine.clear()
        noteField.text = vm.storedNote
    }
    Component.onCompleted: {
        loadItem()
        reportArea()
    }

    DetailCardViewModel {
        id: vm
        objectName: "detailCardModel"
        state: AppState
        texts: Texts.source
        itemID: card.itemID
        onItemIDChanged: card.loadItem()
    }

    // Files under the item shown when a drop, paste or choice starts, whatever the card shows or
    // whether it is open by the time the files arrive.
    AttachmentDropTarget {
        id: dropTarget
        itemID: vm.found ? vm.itemID : ""
        onRefused: (name, reason) => refusalLine.show(name, reason)
    }

    // A refusal of a drop that the pill's row took while the card unfolded over it.
    function showRefusal(name: string, reason: string) {
        refusalLine.show(name, reason)
    }

    // The card's look: the base colour, the tint fading downwards, a rim in the tint.
    RoundedSurface {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(26 / 255, 29 / 255, 39 / 255, 1)
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.18) }
            GradientStop { position: 1; color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.04) }
        }
    }
    RoundedSurface {
        anchors.fill: parent
        radius: 18
        color: "transparent"
        borderColor: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.5)
        borderWidth: 1
    }

    // A tap anywhere on the card pins it and asks for the keyboard, so the note takes typing.
    TapHandler {
        onTapped: card.pin()
    }

    // The whole card takes drops; the zone below only invites them.
    DropArea {
        id: dropArea
        anchors.fill: parent
        enabled: vm.found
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
            if (action === Qt.IgnoreAction)
                return
            drop.accept(action)
        }
    }

    ColumnLayout {
        id: content
        x: 14
        y: 14
        width: card.width - 28
        spacing: 12

        // Header: kind and state, close; the done button and the title.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                EyebrowText {
                    objectName: "eyebrow"
                    Layout.fillWidth: true
                    text: vm.eyebrow
                    color: Theme.lighter(card.tint, 0.45)
                }
                CardCloseButton {
                    visible: card.closable
                    onClicked: card.closeRequested()
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                BlockCheckButton {
                    objectName: "doneCheck"
                    done: vm.done
                    color: card.tint
                    size: 22
                    label: vm.doneLabel
                    onClicked: vm.toggleDone()
                }
                Text {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: vm.title
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    font.strikeout: vm.done
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    wrapMode: Text.Wrap
                    color: Theme.ink
                    textFormat: Text.PlainText
                }
            }
        }

        // Chips: the time (a button that opens the editor), and one more fact.
        RowLayout {
            spacing: 6
            T.AbstractButton {
                objectName: "timeChip"
                enabled: vm.timeEditable
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight
                Accessible.name: Texts.L("detail.time.change")
                contentItem: DetailCardChip {
                    symbol: "clock"
                    text: vm.timeText
                    editable: vm.timeEditable
                }
                onClicked: {
                    card.pin()
                    card.draftDay = vm.startDay
                    card.draftMinute = vm.startMinute
                    card.editingTime = !card.editingTime
                }
            }
            DetailCardChip {
                objectName: "secondChip"
                visible: vm.secondText !== ""
                symbol: vm.secondSymbol
                text: vm.secondText
            }
        }

        // The time editor: a day stepper (not for routines: they stay on their day) and the clock.
        RowLayout {
            objectName: "timeEditor"
            visible: card.editingTime
            Layout.fillWidth: true
            spacing: 8
            Stepper {
                id: dayStepper
                objectName: "dayStepper"
                visible: vm.editorRange !== "today"
                value: card.draftDay
                from: vm.editorRange === "any" ? -3650 : 0
                to: vm.editorRange === "today" ? 0 : 3650
                Accessible.name: Texts.L("detail.time.day")
                onModified: card.draftDay = value
            }
            Text {
                visible: dayStepper.visible
                text: vm.dayText(card.draftDay)
                font.pixelSize: 13
                color: card.inkLight
                textFormat: Text.PlainText
            }
            MinuteField {
                objectName: "minuteField"
                minutes: card.draftMinute
                onModified: card.draftMinute = clockMinute
            }
            Item { Layout.fillWidth: true }
            SolidStyleButton {
                objectName: "timeSave"
                Layout.preferredWidth: 96
                Layout.preferredHeight: 28
                radius: 9
                text: Texts.L("detail.time.save")
                onClicked: {
                    vm.rescheduleAt(card.draftDay, card.draftMinute)
                    card.editingTime = false
                }
            }
        }

        PurposeQuestionView {
            Layout.fillWidth: true
            visible: vm.askPurpose
            card: vm
        }
        GoalWhySection {
            Layout.fillWidth: true
            visible: vm.hasGoal
            goal: vm.goal
        }

        DetailAttachmentList {
            Layout.fillWidth: true
            card: vm
        }

        // The note, saved as it is typed; blanks at either end never cause a write.
        RoundedSurface {
            Layout.fillWidth: true
            implicitHeight: noteColumn.implicitHeight + 20
            radius: 12
            color: Qt.rgba(Theme.backdrop.r, Theme.backdrop.g, Theme.backdrop.b, 0.35)
            borderColor: Theme.white(0.07)
            borderWidth: 1
            ColumnLayout {
                id: noteColumn
                x: 12
                y: 10
                width: parent.width - 24
                spacing: 4
                Text {
                    text: Texts.L("detail.note").toUpperCase()
                    font.pixelSize: 10
                    font.bold: true
                    font.letterSpacing: 0.8
                    color: Theme.inkDim
                    textFormat: Text.PlainText
                }
                T.TextArea {
                    id: noteField
                    objectName: "noteField"
                    Layout.fillWidth: true
                    // One to six lines.
                    Layout.maximumHeight: 6 * noteMetrics.height
                    implicitHeight: Math.max(noteMetrics.height, contentHeight)
                    clip: true
                    font.pixelSize: 13
                    color: card.inkLight
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    selectByMouse: true
                    placeholderText: Texts.L("detail.note.prompt")
                    placeholderTextColor: Theme.inkFaint
                    onTextChanged: vm.saveNote(text)
                    onActiveFocusChanged: {
                        if (activeFocus)
                            card.pin()
                    }
                }
                FontMetrics {
                    id: noteMetrics
                    font: noteField.font
                }
            }
        }

        AttachmentDropZone {
            Layout.fillWidth: true
            title: Texts.L("detail.drop")
            targeted: dropArea.containsDrag
        }
        // Why the last file was not taken.
        AttachmentRefusalLine {
            id: refusalLine
            objectName: "refusalLine"
            Layout.fillWidth: true
        }

        // Actions: a meeting to join or a list to open on top, then the row.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            JoinMeetingButton {
                visible: vm.topButton === "join"
                Layout.fillWidth: true
                Layout.preferredHeight: 38
                radius: 11
                link: vm.joinLink
            }
            AccentStyleButton {
                id: listButton
                objectName: "openList"
                visible: vm.topButton === "list"
                Layout.fillWidth: true
                Layout.preferredHeight: 38
                text: Texts.L("detail.openList")
                contentItem: RowLayout {
                    spacing: 6
                    Item { Layout.fillWidth: true }
                    Text {
                        text: listButton.text
                        font: listButton.font
                        color: Theme.onLight
                        textFormat: Text.PlainText
                    }
                    SymbolIcon {
                        Layout.preferredWidth: 12
                        Layout.preferredHeight: 12
                        name: "arrow.right"
                        color: Theme.onLight
                    }
                    Item { Layout.fillWidth: true }
                }
                onClicked: Navigation.open("linkedIn")
            }
            RowLayout {
                objectName: "actionRow"
                Layout.fillWidth: true
                spacing: 6
                GhostStyleButton {
                    objectName: "undo"
                    visible: vm.showUndo
                    Layout.fillWidth: true
                    Layout.preferredWidth: implicitWidth
                    leftPadding: 8
                    rightPadding: 8
                    Layout.preferredHeight: 34
                    radius: 11
                    text: Texts.L("detail.undo")
                    onClicked: vm.toggleDone()
                }
                SolidStyleButton {
                    objectName: "doneSolid"
                    visible: vm.showDone && vm.doneSolid
                    Layout.fillWidth: true
                    Layout.preferredWidth: implicitWidth
                    leftPadding: 8
                    rightPadding: 8
                    Layout.preferredHeight: 34
                    radius: 11
                    text: Texts.L("action.done")
                    onClicked: vm.complete()
                }
                GhostStyleButton {
                    objectName: "doneGhost"
                    visible: vm.showDone && !vm.doneSolid
                    Layout.fillWidth: true
                    Layout.preferredWidth: implicitWidth
                    leftPadding: 8
                    rightPadding: 8
                    Layout.preferredHeight: 34
                    radius: 11
                    text: Texts.L("action.done")
                    onClicked: vm.complete()
                }
                GhostStyleButton {
                    objectName: "tomorrow"
                    visible: vm.showTomorrow
                    Layout.fillWidth: true
                    Layout.preferredWidth: implicitWidth
                    leftPadding: 8
                    rightPadding: 8
                    Layout.preferredHeight: 34
                    radius: 11
                    text: Texts.L("action.tomorrow")
                    onClicked: vm.postpone()
                }
                GhostStyleButton {
                    objectName: "startNow"
                    visible: vm.showStartNow
                    Layout.fillWidth: true
                    Layout.preferredWidth: implicitWidth
                    leftPadding: 8
                    rightPadding: 8
                    Layout.preferredHeight: 34
                    radius: 11
                    text: Texts.L("action.startNow")
                    onClicked: vm.startNow()
                }
                T.AbstractButton {
                    id: moreButton
                    objectName: "more"
                    implicitWidth: 34
                    implicitHeight: 34
                    Accessible.name: Texts.L("detail.more")
                    background: RoundedSurface {
                        radius: 11
                        color: Theme.white(0.07)
                        borderColor: Theme.controlBorder
                        borderWidth: 1
                    }
                    contentItem: Item {
                        SymbolIcon {
                            anchors.centerIn: parent
                            width: 13
                            height: 13
                            name: "ellipsis"
                            color: Theme.ink
                        }
                    }
                    onClicked: moreMenu.popup(moreButton, 0, moreButton.height)

                    Menu {
                        id: moreMenu
                        MenuItem {
                            text: Texts.L("detail.attachFile")
                            onTriggered: dropTarget.choose(false)
                        }
                        MenuItem {
                            text: Texts.L("detail.paste")
                            onTriggered: dropTarget.paste(false)
                        }
                    }
                }
            }
        }
    }
}
