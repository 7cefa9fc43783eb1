pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Kolvexa.Kit
import Kolvexa.Screens
import Kolvexa.Handoffs

// The coding agents still at work and the hand-offs saved at the last end of work: one line
// each while collapsed, the running agents, the tool lock and the saved hand-offs with carry on
// and done while expanded. Takes no space while nothing waits; follows the coordinator only
// while its window is on screen. Every agent text is shown as plain text.
Item {
    id: card

    property ResumeCardModel model: null
    property bool compact: false

    readonly property real inset: compact ? 14 : 18
    readonly property bool onScreen: Window.window !== null && Window.window.visible
    readonly property bool present: model !== null && model.shown

    objectName: "resumeCard"
    visible: present
    implicitHeight: present ? stack.implicitHeight + 2 * inset : 0

    Binding {
        target: card.model
        property: "active"
        value: card.onScreen
        when: card.model !== null
    }

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(Theme.ok.r, Theme.ok.g, Theme.ok.b, 0.05)
        border.width: 1
        border.color: Qt.rgba(Theme.ok.r, Theme.ok.g, Theme.ok.b, 0.3)
    }

    ColumnLayout {
        id: stack

        x: card.inset
        y: card.inset
        width: card.width - 2 * card.inset
        spacing: card.compact ? 10 : 14
        visible: card.present

        // The header toggles the details.
        Item {
            objectName: "resumeHeader"
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: card.present && card.model.expanded ? Texts.L("resume.collapse") : Texts.L("resume.expand")

            RowLayout {
                id: header
                width: parent.width
                spacing: 8

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 4

                    EyebrowText {
                        text: Texts.L("resume.eyebrow")
                        color: Theme.okText
                    }
                    Text {
                        objectName: "resumeSubtitle"
                        visible: text !== ""
                        text: card.present ? card.model.subtitle : ""
                        font.pixelSize: 12
                        color: Theme.inkDim
                        textFormat: Text.PlainText
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "resumeLock"
                    Layout.alignment: Qt.AlignTop
                    visible: card.present && card.model.locked
                    text: "\u{1F512}"
                    font.pixelSize: 10
                    color: Theme.accentSoft
                }
                Text {
                    Layout.alignment: Qt.AlignTop
                    text: "\u2304"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: Theme.inkDim
                    rotation: card.present && card.model.expanded ? 180 : 0
                    Behavior on rotation {
                        enabled: !Motion.reduceMotion
                        NumberAnimation {
                            duration: 200
                            easing.type: Easing.InOutQuad
                        }
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: card.model.expanded = !card.model.expanded
            }
        }

        // Collapsed: one line per run and saved hand-off.
        ColumnLayout {
            Layout.fillWidth: true
            visible: card.present && !card.model.expanded
            spacing: 7

            Repeater {
                model: card.present && !card.model.expanded ? card.model.lines : []

                RowLayout {
                    id: lineRow
                    objectName: "resumeLine"
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 7
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.project + ", " + modelData.source + ", " + modelData.progressText

                    Rectangle {
                        implicitWidth: 6
                        implicitHeight: 6
                        radius: 3
                        color: lineRow.modelData.running ? Theme.ok : "transparent"
                        OverduePulse {
                            active: lineRow.modelData.running
                        }
                    }
                    Text {
                        Layout.preferredWidth: card.compact ? 84 : 120
                        text: lineRow.modelData.project
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: Theme.ink
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }
                    Rectangle {
                        implicitWidth: 72
                        implicitHeight: sourceText.implicitHeight + 2
                        radius: height / 2
                        color: Qt.rgba(1, 1, 1, 0.06)
                        Text {
                            id: sourceText
                            anchors.centerIn: parent
                            text: lineRow.modelData.source
                            font.pixelSize: 10
                            font.weight: Font.DemiBold
                            color: Theme.inkDim
                            textFormat: Text.PlainText
                        }
                    }
                    ResumeProgress {
                        Layout.fillWidth: true
                        Layout.minimumWidth: 24
                        implicitHeight: 3
                        progress: lineRow.modelData.progress
                        accent: lineRow.modelData.running ? Theme.ok : Theme.accent
                    }
                    Text {
                        objectName: "resumeLineProgress"
                        text: lineRow.modelData.progressText
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: lineRow.modelData.running ? Theme.okText
                                                        : lineRow.modelData.progress >= 0 ? Theme.accentSoft
                                                                                         : Theme.inkFaint
                        textFormat: Text.PlainText
                    }
                }
            }
            Text {
                visible: text !== ""
                text: card.present ? card.model.linesMore : ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.inkDim
            }
        }

        // Expanded: the agents at work.
        Rectangle {
            objectName: "resumeRunning"
            Layout.fillWidth: true
            visible: card.present && card.model.expanded && card.model.running.length > 0
            implicitHeight: running.implicitHeight + 2 * runningInset
            radius: 14
            color: Qt.rgba(Theme.ok.r, Theme.ok.g, Theme.ok.b, 0.08)

            readonly property real runningInset: card.compact ? 10 : 12

            ColumnLayout {
                id: running
                x: parent.runningInset
                y: parent.runningInset
                width: parent.width - 2 * parent.runningInset
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Rectangle {
                        implicitWidth: 7
                        implicitHeight: 7
                        radius: 3.5
                        color: Theme.ok
                        OverduePulse {
                            active: true
                        }
                    }
                    Text {
                        text: Texts.L("runs.running.title")
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: Theme.okText
                    }
                    Item {
                        Layout.fillWidth: true
                        Layout.minimumWidth: 4
                    }
                    Text {
                        text: Texts.L("runs.nothingToDo")
                        font.pixelSize: 11
                        color: Theme.inkDim
                    }
                }
                Repeater {
                    model: card.present && card.model.expanded ? card.model.running : []

                    // The Feierabend screen's row of the run, in its compact form: the goal (or
                    // project and agent), how far it got and when it ends or since when it runs.
                    RunRow {
                        required property var modelData
                        required property int index
                        objectName: "resumeRunRow"
                        // The first two (sidebar) or three; the others are not mentioned.
                        visible: index < (card.compact ? 2 : 3)
                        Layout.fillWidth: true
                        run: modelData
                        compact: true
                        ink: Theme.ink
                        soft: Theme.inkDim
                        accent: Theme.ok
                    }
                }
            }
        }

        // Expanded: the coding-tool lock and the saved hand-offs.
        RowLayout {
            objectName: "resumeToolLock"
            Layout.fillWidth: true
            visible: card.present && card.model.expanded && card.model.saved.length > 0
            spacing: 8
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: (card.present && card.model.locked ? "\u{1F512} " : "\u{1F513} ")
                      + (card.present ? card.model.lockText : "")
                font.pixelSize: 12
                color: card.present && card.model.locked ? Theme.accentSoft : Theme.inkDim
                wrapMode: Text.Wrap
                maximumLineCount: 2
            }
            GhostStyleButton {
                visible: text !== ""
                text: card.present ? card.model.lockButton : ""
                implicitHeight: 28
                radius: 9
                fontSize: 12
                leftPadding: 10
                rightPadding: 10
                onClicked: card.model.reopenFeierabend()
            }
        }

        Repeater {
            model: card.present && card.model.expanded ? card.model.saved : []

            Rectangle {
                id: savedRow
                objectName: "resumeSaved"
                required property var modelData
                readonly property real rowInset: card.compact ? 10 : 12
                Layout.fillWidth: true
                implicitHeight: savedColumn.implicitHeight + 2 * rowInset
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.04)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.07)

                ColumnLayout {
                    id: savedColumn
                    x: parent.rowInset
                    y: parent.rowInset
                    width: parent.width - 2 * parent.rowInset
                    spacing: 7

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignBaseline
                            text: savedRow.modelData.project
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Theme.ink
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                        }
                        Text {
                            Layout.alignment: Qt.AlignBaseline
                            text: savedRow.modelData.corner
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: savedRow.modelData.progress >= 0 ? Theme.accentSoft : Theme.inkFaint
                            textFormat: Text.PlainText
                        }
                    }
                    ResumeProgress {
                        Layout.fillWidth: true
                        implicitHeight: 4
                        progress: savedRow.modelData.progress
                        accent: Theme.accent
                    }
                    ResumeLine {
                        Layout.fillWidth: true
                        label: Texts.L("resume.stopped")
                        value: savedRow.modelData.stoppedAt
                    }
                    ResumeLine {
                        Layout.fillWidth: true
                        label: Texts.L("resume.next")
                        value: savedRow.modelData.next
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        // A disabled button hears no pointer, so its holder shows why.
                        Item {
                            implicitWidth: continueButton.implicitWidth
                            implicitHeight: continueButton.implicitHeight
                            SolidStyleButton {
                                id: continueButton
                                objectName: "resumeContinue"
                                anchors.fill: parent
                                text: Texts.L("resume.continue")
                                implicitHeight: card.compact ? 28 : 32
                                radius: 10
                                leftPadding: 12
                                rightPadding: 12
                                enabled: !card.model.locked
                                opacity: enabled ? 1 : 0.4
                                onClicked: card.model.continueHandoff(savedRow.modelData.path)
                            }
                            HoverHandler {
                                id: continueHover
                            }
                            PlainToolTip {
                                visible: continueHover.hovered && !continueButton.enabled
                                text: Texts.L("resume.lockedHint")
                            }
                        }
                        GhostStyleButton {
                            objectName: "resumeDone"
                            text: Texts.L("resume.done")
                            implicitHeight: card.compact ? 28 : 32
                            radius: 10
                            fontSize: 12
                            leftPadding: 12
                            rightPadding: 12
                            onClicked: card.model.done(savedRow.modelData.path)
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                    }
                }
            }
        }

        Text {
            visible: card.present && card.model.expanded && text !== ""
            text: card.present ? card.model.savedMore : ""
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.inkDim
        }
    }
}
