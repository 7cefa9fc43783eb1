import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.CheckIn
import Kolvexa.Day
import Kolvexa.Handoffs
import Kolvexa.Sidebar

// The sidebar when it is wide: the day at a glance with everything needed to act on it. The
// container shows it instead of the narrow strip; it keeps only the quick-add text of its own.
Item {
    id: wide

    // The quick-add field's text; it stays while the sidebar collapses and opens again.
    property string quickText: ""
    // Whether the global quick-add hot key is registered and which key holds, for the hint at the
    // end of the field.
    property bool hotKeyRegistered: MainWindowModel.hotKeyRegistered
    property string hotKey: MainWindowModel.hotKey
    readonly property SidebarWideModel model: wideModel
    readonly property bool listShown: SidebarState.overdueListOpen
                                      && (SidebarState.listShowsUndated ? wideModel.undatedCount > 0
                                                                        : wideModel.overdueCount > 0)

    // A new reminder is asked for, with the given attachments (a list of attachment maps; empty
    // from the plus button). Drops are the panel's, narrow or wide.
    signal newReminder(var attachments)
    // Something opened here that closes on Escape; the panel's window should take the keyboard.
    signal keyboardWanted()

    objectName: "sidebarWideView"

    // Opens, switches or closes the list of overdue (undated false) or undated work.
    function toggleList(undated: bool) {
        SidebarState.toggleList(undated)
    }

    // Hands the field's text to the planner; the field empties only when a task came of it.
    function submitQuickAdd() {
        if (wideModel.submitQuickAdd(quickText))
            quickText = ""
    }

    SidebarWideModel {
        id: wideModel
        objectName: "sidebarWideModel"
        state: AppState
        texts: Texts.source
    }

    // Every new request gives the field the keyboard; the first value is no request.
    Connections {
        target: SidebarState
        function onQuickAddRequestsChanged() {
            quickInput.forceActiveFocus()
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        // Header: the way into the day window, the settings, the health state, the time.
        RowLayout {
            id: header
            Layout.fillWidth: true
            Layout.minimumHeight: 52
            Layout.leftMargin: 10
            Layout.rightMargin: 8
            Layout.topMargin: 6
            spacing: 8

            Item {
                objectName: "openDayButton"
                Layout.preferredWidth: titleRow.implicitWidth
                Layout.preferredHeight: titleRow.implicitHeight
                Accessible.role: Accessible.Button
                Accessible.name: Texts.L("sidebar.openDay")

                RowLayout {
                    id: titleRow
                    anchors.fill: parent
                    spacing: 9
                    LogoTile {
                        size: 32
                    }
                    ColumnLayout {
                        spacing: 0
                        Text {
                            text: Texts.L("app.name")
                            font.pixelSize: 15
                            font.bold: true
                            color: Theme.ink
                            textFormat: Text.PlainText
                        }
                        Text {
                            objectName: "wideDate"
                            text: wideModel.date
                            font.pixelSize: 11
                            color: Theme.inkDim
                            textFormat: Text.PlainText
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Navigation.open("today")
                }
            }
            Item {
                objectName: "settingsButton"
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                Accessible.role: Accessible.Button
                Accessible.name: Texts.L("nav.settings")
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 13
                    height: 13
                    name: "gearshape"
                    color: Theme.inkDim
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: Navigation.open("settings")
                }
            }
            HealthChip {
                style: "icon"
            }
            Item {
                Layout.fillWidth: true
            }
            ColumnLayout {
                spacing: -2
                Text {
                    objectName: "wideTime"
                    Layout.alignment: Qt.AlignRight
                    text: wideModel.time
                    font.pixelSize: 30
                    font.weight: Font.DemiBold
                    color: Theme.ink
                    textFormat: Text.PlainText
                }
                WeatherBadge {
                    Layout.alignment: Qt.AlignRight
                    onKeyboardWanted: wide.keyboardWanted()
                }
            }
        }

        // The cards of the moment. On a short screen they scroll in the room that the day card,
        // the timeline's least height, the chips and the quick-add row leave, so those stay on
        // screen however many cards there are.
        Flickable {
            id: topCards
            objectName: "wideTopCards"

            readonly property real room: column.height - header.height - column.spacing - dayCard.height
                                         - column.spacing - timeline.Layout.minimumHeight
                                         - (chipsBox.visible ? chipsBox.Layout.preferredHeight + column.spacing : 0)
                                         - quickAddRow.Layout.preferredHeight - column.spacing
                                         - (cardsColumn.visibleCards > 0 ? column.spacing : 0)

            visible: cardsColumn.visibleCards > 0
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(0, Math.min(cardsColumn.implicitHeight, room))
            contentWidth: width
            contentHeight: cardsColumn.implicitHeight
            clip: contentHeight > height
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: cardsColumn

                readonly property int visibleCards: {
                    let count = 0
                    for (let i = 0; i < children.length; ++i)
                        count += children[i].visible && children[i].implicitHeight > 0 ? 1 : 0
                    return count
                }

                width: topCards.width
                spacing: 10

                CheckInSidebarCard {
                    visible: wideModel.needsCheckIn
                    Layout.fillWidth: true
                }

                PostponeDecisionCard {
                    compact: true
                    Layout.fillWidth: true
                }

                ResumeCard {
                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight
                    model: ResumeCards.sidebar
                    compact: true
                }

                NowCard {
                    size: "sidebar"
                    Layout.fillWidth: true
                }
            }
        }

        // The day card: how far the day is, the time to the end of work, the day as a bar and
        // what the planner last did.
        InnerCard {
            id: dayCard
            objectName: "dayCard"
            Layout.fillWidth: true
            Layout.preferredHeight: dayColumn.implicitHeight + 24
            radius: 18
            fill: Theme.white(0.045)

            ColumnLayout {
                id: dayColumn
                x: 14
                y: 12
                width: parent.width - 28
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        objectName: "doneText"
                        text: wideModel.doneText
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: Theme.ink
                        textFormat: Text.PlainText
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    Text {
                        objectName: "feierabendText"
                        text: wideModel.feierabendText
                        font.pixelSize: 12
                        color: Theme.inkDim
                        textFormat: Text.PlainText
                    }
                }
                SegmentBar {
                    id: dayBar
                    objectName: "wideDayBar"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 6
                    items: wideModel.segments
                    now: wideModel.now
                    thickness: 6
                    hoverCard: true
                    pinnedID: SidebarState.pinnedSegmentID
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 7

                    Item {
                        Layout.preferredWidth: 13
                        Layout.preferredHeight: 13
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: "transparent"
                            border.width: 3
                            border.color: Qt.alpha(Theme.ok, 0.2)
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 7
                            height: 7
                            radius: 3.5
                            color: Theme.ok
                        }
                    }
                    ReplanNoteLine {
                        objectName: "plannerLine"
                        Layout.fillWidth: true
                        noteShown: wideModel.noteShown
                        noteText: wideModel.noteText
                        fallbackText: wideModel.plannerText
                        fontSize: 11
                        fallbackColor: Theme.okText
                    }
                }
                HealthChip {
                    style: "card"
                }
            }
        }

        SidebarTimeline {
            id: timeline
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 120
            labelWidth: 46
            onNewReminder: wide.newReminder([])
        }

        // The chips of undated and overdue work, with their list floating above them.
        Item {
            id: chipsBox
            visible: wideModel.undatedCount + wideModel.overdueCount >= 1
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            z: 1

            RowLayout {
                objectName: "chipsRow"
                anchors.fill: parent
                spacing: 6

                SidebarChip {
                    objectName: "undatedChip"
                    visible: wideModel.undatedCount > 0
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    text: Texts.L("sidebar.chip.undated", [wideModel.undatedCount])
                    textColor: Theme.inkSoft
                    color: Theme.white(wide.listShown && SidebarState.listShowsUndated ? 0.1 : 0.045)
                    borderColor: Theme.borderSoft
                    onClicked: wide.toggleList(true)
                }
                SidebarChip {
                    objectName: "overdueChip"
                    visible: wideModel.overdueCount > 0
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    text: Texts.L("sidebar.chip.overdue", [wideModel.overdueCount])
                    textColor: Theme.alertText
                    color: Qt.alpha(Theme.overdue, wide.listShown && !SidebarState.listShowsUndated ? 0.2 : 0.1)
                    borderColor: Qt.alpha(Theme.overdue, 0.3)
                    onClicked: wide.toggleList(false)
                }
            }

            // Made anew each time it opens, so no duration choice is left open from before.
            Loader {
                objectName: "listLoader"
                active: wide.listShown && chipsBox.visible
                width: chipsBox.width
                height: item ? (item as OverdueList).implicitHeight : 0
                // Aligned to the chips' bottom and moved 44 points up: 8 points above them.
                y: chipsBox.height - height - 44
                sourceComponent: OverdueList {
                    undated: SidebarState.listShowsUndated
                }
            }
        }

        // The quick-add row: a new reminder, the text that becomes a task, the hot key.
        RoundedSurface {
            id: quickAddRow
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            radius: 16
            color: Theme.white(0.06)
            borderColor: Theme.controlBorder
            borderWidth: 1

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 8
                spacing: 10

                Item {
                    id: newReminderButton
                    objectName: "newReminderButton"
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 36
                    Accessible.role: Accessible.Button
                    Accessible.name: Texts.L("reminder.new")
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 14
                        height: 14
                        name: "plus"
                        color: Theme.accent
                    }
                    MouseArea {
                        id: newReminderArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: wide.newReminder([])
                    }
                    PlainToolTip {
                        visible: newReminderArea.containsMouse
                        text: Texts.L("reminder.new")
                    }
                }
                TextInput {
                    id: quickInput
                    objectName: "wideQuickAddInput"
                    Layout.fillWidth: true
                    clip: true
                    font.pixelSize: 13
                    color: Theme.ink
                    selectionColor: Theme.white(0.25)
                    selectedTextColor: Theme.ink
                    selectByMouse: true
                    text: wide.quickText
                    onTextEdited: wide.quickText = text
                    onAccepted: wide.submitQuickAdd()
                    Accessible.name: Texts.L("sidebar.quickAdd.prompt")

                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: quickInput.text.length === 0
                        text: Texts.L("sidebar.quickAdd.prompt")
                        font.pixelSize: 13
                        color: Theme.inkDim
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                }
                HotKeyHint {
                    registered: wide.hotKeyRegistered
                    hotKey: wide.hotKey
                }
            }
        }
    }

    // The card of the segment under the pointer in the day bar, above everything else.
    SegmentHoverLayer {
        anchors.fill: parent
        bars: [dayBar]
    }

    // The grip mark on the inner edge.
    Rectangle {
        width: 4
        height: 48
        radius: 2
        color: Theme.white(0.22)
        anchors.verticalCenter: parent.verticalCenter
        x: SidebarState.dockedLeft ? parent.width - width - 4 : 4
    }
}
