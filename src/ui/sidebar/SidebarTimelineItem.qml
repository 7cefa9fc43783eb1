import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Contacts
import Kolvexa.Day

// One item of the sidebar's timeline at its rectangle: the block of a plan item (accent bar,
// title with the must-do lock, the overdue hint or its time, the outreach pill, the check
// button) or the row of a due reminder. Both fade while another item holds the detail card.
Item {
    id: entry

    // A row of SidebarTimelineModel's items.
    required property string key
    required property string title
    required property string category
    required property bool reminder
    required property real boxX
    required property real boxY
    required property real boxWidth
    required property real boxHeight
    required property string timeState
    required property bool mustDo
    required property bool hasAction
    required property string linkedInPath
    required property string timeRange
    required property string startText
    required property bool dimmed

    readonly property bool overdue: timeState === "overdue"
    readonly property bool done: timeState === "done"
    readonly property color tint: Theme.categoryColor(category)
    readonly property bool tall: height >= 40

    signal pinned(string id)
    signal toggled(string id)

    objectName: "timelineItem-" + key
    x: boxX
    y: boxY
    z: reminder ? 1 : 0
    width: boxWidth
    height: boxHeight
    opacity: (done ? 0.5 : 1) * (dimmed ? 0.4 : 1)

    // The block of a plan item.
    RoundedSurface {
        objectName: "block"
        visible: !entry.reminder
        width: entry.width - 4
        height: entry.height
        radius: 12
        color: Qt.alpha(entry.tint, entry.timeState === "now" ? 0.3 : 0.14)
        borderWidth: 1
        borderColor: entry.overdue ? Qt.alpha(Theme.overdue, 0.45)
                   : entry.timeState === "now" ? Qt.alpha(entry.tint, 0.6)
                   : Qt.alpha(entry.tint, entry.mustDo ? 0.67 : 0.19)
        clip: true

        MouseArea {
            anchors.fill: parent
            onClicked: entry.pinned(entry.key)
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            anchors.topMargin: entry.tall ? 6 : 2
            anchors.bottomMargin: entry.tall ? 6 : 2
            spacing: 8

            Rectangle {
                objectName: "accentBar"
                Layout.preferredWidth: 6
                Layout.fillHeight: true
                Layout.topMargin: 2
                Layout.bottomMargin: 2
                radius: 3
                color: entry.overdue ? Theme.overdue : entry.tint
                OverduePulse {
                    active: entry.overdue
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 1

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 5
                    Text {
                        objectName: "title"
                        Layout.fillWidth: true
                        text: entry.title
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        font.strikeout: entry.done
                        color: Theme.ink
                        wrapMode: Text.Wrap
                        maximumLineCount: entry.height >= 56 ? 2 : 1
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    SymbolIcon {
                        visible: entry.mustDo
                        Layout.preferredWidth: 9
                        Layout.preferredHeight: 9
                        name: "lock.fill"
                        color: Theme.accentSoft
                        Accessible.name: Texts.L("sidebar.mustDo")
                    }
                }
                Text {
                    objectName: "secondLine"
                    readonly property bool hint: entry.overdue && entry.tall
                    visible: hint || (entry.tall && !entry.hasAction)
                    Layout.fillWidth: true
                    text: hint ? Texts.L("sidebar.overdue.hint") : entry.timeRange
                    font.pixelSize: 11
                    font.weight: hint ? Font.Medium : Font.Normal
                    color: hint ? Theme.alertText : Qt.rgba(180 / 255, 185 / 255, 198 / 255, 1)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
            }
            // The Loader's component reads the entry's ids, which the QML linter does not follow.
            // qmllint disable unqualified
            Loader {
                objectName: "contactPill"
                active: entry.linkedInPath !== "" && entry.width > 200
                visible: active
                Layout.alignment: Qt.AlignVCenter
                sourceComponent: LinkedInPill {
                    objectName: "linkedInPill"
                    path: entry.linkedInPath
                    large: false
                }
            }
            // qmllint enable unqualified
            BlockCheckButton {
                objectName: "check"
                Layout.alignment: Qt.AlignVCenter
                done: entry.done
                color: entry.tint
                size: 18
                border: entry.overdue ? Theme.overdue : undefined
                label: Texts.L(entry.done ? "action.reopen" : "action.doneLabel", [entry.title])
                onClicked: entry.toggled(entry.key)
                OverduePulse {
                    active: entry.overdue
                }
            }
        }
    }

    // The row of a due reminder; its opaque fill hides any block below.
    Rectangle {
        objectName: "reminderRow"
        visible: entry.reminder
        width: entry.width - 4
        height: entry.height
        radius: 10
        color: Theme.panel
        Accessible.role: Accessible.Button
        Accessible.name: entry.title

        RoundedSurface {
            anchors.fill: parent
            radius: 10
            color: entry.overdue ? Qt.alpha(Theme.nowLine, 0.14) : Theme.white(0.04)
            borderWidth: 1
            borderColor: entry.overdue ? Qt.alpha(Theme.nowLine, 0.45) : Theme.white(0.12)
        }
        MouseArea {
            anchors.fill: parent
            onClicked: entry.pinned(entry.key)
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 7
            SymbolIcon {
                Layout.preferredWidth: 10
                Layout.preferredHeight: 10
                name: entry.done ? "checkmark" : "bell.fill"
                color: entry.overdue ? Theme.alertText : Theme.inkDim
                OverduePulse {
                    active: entry.overdue
                }
            }
            Text {
                Layout.fillWidth: true
                text: entry.title
                font.pixelSize: 12
                font.weight: Font.DemiBold
                font.strikeout: entry.done
                color: Theme.ink
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                text: entry.startText
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: entry.overdue ? Theme.alertText : Theme.inkDim
                textFormat: Text.PlainText
            }
        }
    }
}
