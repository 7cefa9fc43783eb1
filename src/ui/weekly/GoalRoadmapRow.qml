pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// One goal on its road: the pace, the time track with the days that brought steps and today,
// the progress bar with the expected share, and when it started and is due.
InnerCard {
    id: row

    required property string key
    required property string title
    required property string category
    required property int percent
    required property var steps
    required property string pace
    required property string paceLabel
    required property real todayShare
    required property int expectedPercent
    required property var marks
    required property bool hasDeadline
    required property string start
    required property string daysLeft
    required property string due
    required property string a11y

    readonly property color tint: Theme.categoryColor(category)
    readonly property color paceTint: pace === "open" ? Theme.inkDim
                                    : pace === "behind" ? Theme.accent
                                    : pace === "overdue" ? Theme.alertText : Theme.okText

    objectName: "roadmap." + key
    radius: 14
    implicitHeight: column.implicitHeight + 24
    Accessible.role: Accessible.StaticText
    Accessible.name: a11y

    ColumnLayout {
        id: column
        x: 16
        y: 12
        width: row.width - 32
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Rectangle {
                implicitWidth: 8
                implicitHeight: 8
                radius: 4
                color: row.tint
            }
            Text {
                objectName: "roadmapTitle"
                text: row.title
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.ink
                elide: Text.ElideRight
                // The room the row leaves it, up to its whole length (in whole pixels, as the
                // layout hands out, so that the last letter is not taken for too wide). A cap
                // bound to the row's width was taken while the row was still being laid out and
                // stuck at a few letters.
                Layout.fillWidth: true
                Layout.preferredWidth: Math.ceil(implicitWidth)
                Layout.maximumWidth: Math.ceil(implicitWidth)
                textFormat: Text.PlainText
            }
            Rectangle {
                objectName: "paceChip"
                implicitWidth: paceText.implicitWidth + 16
                implicitHeight: paceText.implicitHeight + 6
                radius: height / 2
                color: Qt.rgba(row.paceTint.r, row.paceTint.g, row.paceTint.b, 0.12)

                Text {
                    id: paceText
                    anchors.centerIn: parent
                    text: row.paceLabel
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: row.paceTint
                    textFormat: Text.PlainText
                }
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                text: Texts.L("goal.percent", [row.percent])
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.lighter(row.tint, 0.45)
                textFormat: Text.PlainText
            }
        }
        // The time track: the way from start to end, today on it, a dot per day with steps.
        Item {
            id: track
            objectName: "track"

            readonly property real span: width - 16
            readonly property real middle: height / 2
            readonly property real today: span * row.todayShare

            Layout.fillWidth: true
            Layout.preferredHeight: 34

            Rectangle {
                y: track.middle - 2
                width: track.span
                height: 4
                radius: 2
                color: Theme.white(0.08)
            }
            Rectangle {
                y: track.middle - 2
                width: Math.max(track.today, 4)
                height: 4
                radius: 2
                color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.45)
            }
            Repeater {
                model: row.marks

                Rectangle {
                    // x: the share of the way, y: the steps of that day.
                    required property point modelData
                    readonly property real diameter: Math.min(2 * modelData.y + 6, 12)

                    x: track.span * modelData.x - diameter / 2
                    y: track.middle - diameter / 2
                    width: diameter
                    height: diameter
                    radius: diameter / 2
                    color: row.tint
                    border.width: 1.5
                    border.color: Theme.panel
                }
            }
            Item {
                id: marker
                objectName: "todayMarker"
                x: track.today - 20
                y: track.middle - 22
                width: 40
                height: todayText.height + 2 + 14

                // Centred over today, but never past the end of the way: without a deadline today
                // is that end, where the end symbol stands, and the word would cover it.
                Text {
                    id: todayText
                    objectName: "todayText"
                    x: Math.min((marker.width - width) / 2, track.span + 1 - marker.x - width)
                    text: Texts.L("roadmap.today")
                    font.pixelSize: 9
                    font.bold: true
                    color: Theme.nowLine
                    textFormat: Text.PlainText
                }
                Rectangle {
                    x: marker.width / 2 - 1
                    y: todayText.height + 2
                    width: 2
                    height: 14
                    color: Theme.nowLine
                }
            }
            SymbolIcon {
                objectName: "endSymbol"
                x: track.span + 2
                y: track.middle - 8
                width: 12
                height: 12
                name: row.hasDeadline ? "flag.checkered" : "infinity"
                color: row.pace === "done" ? Theme.okText : Theme.inkMuted
            }
        }
        Item {
            id: bar

            readonly property real span: width - 16

            Layout.fillWidth: true
            Layout.preferredHeight: 6

            Rectangle {
                width: bar.span
                height: 6
                radius: 3
                color: Theme.white(0.06)
            }
            Rectangle {
                width: bar.span * Math.max(0, Math.min(100, row.percent)) / 100
                height: 6
                radius: 3
                color: row.tint
            }
            Rectangle {
                id: tick
                objectName: "expectedTick"
                visible: row.expectedPercent >= 0
                x: bar.span * Math.min(row.expectedPercent, 100) / 100 - 1
                y: -2
                width: 2
                height: 10
                color: Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.8)

                HoverHandler {
                    id: tickHover
                }
                Loader {
                    active: tickHover.hovered
                    sourceComponent: PlainToolTip {
                        parent: tick
                        visible: true
                        text: Texts.L("roadmap.expected", [row.expectedPercent])
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            FooterText {
                text: row.start
            }
            FooterText {
                text: "·"
            }
            FooterText {
                text: row.steps === 1 ? Texts.L("goal.steps.one") : Texts.L("goal.steps", [row.steps])
            }
            FooterText {
                visible: row.daysLeft !== ""
                text: "·"
            }
            FooterText {
                objectName: "daysLeft"
                visible: row.daysLeft !== ""
                text: row.daysLeft
            }
            Item {
                Layout.fillWidth: true
            }
            FooterText {
                text: row.due
            }
        }
    }

    component FooterText: Text {
        font.pixelSize: 11
        color: Theme.inkDim
        textFormat: Text.PlainText
    }
}
