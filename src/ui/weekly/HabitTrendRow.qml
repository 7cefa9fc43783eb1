pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// One habit over the last twelve weeks: a bar per week of the days it was done, this week's
// count and the average of the finished weeks.
InnerCard {
    id: row

    required property string key
    required property string title
    required property string category
    required property string since
    required property var weeks
    required property int thisWeek
    required property string average
    required property string a11y

    readonly property color tint: Theme.categoryColor(category)
    // The week bar under the pointer. One tooltip per row follows it: a loader in each bar's
    // delegate would be refused by Qt 6.4 in a bound file.
    property Item hoveredWeek: null
    property string hoveredHelp

    objectName: "habit." + key
    radius: 14
    implicitHeight: Math.max(left.implicitHeight, 36, right.implicitHeight) + 20
    Accessible.role: Accessible.StaticText
    Accessible.name: a11y

    RowLayout {
        x: 16
        y: 10
        width: row.width - 32
        height: row.height - 20
        spacing: 16

        // The title takes the room the row leaves, 200 at the least, so a long title is cut
        // only where the row has no more room; the week bars follow it.
        ColumnLayout {
            id: left
            Layout.fillWidth: true
            Layout.minimumWidth: 200
            spacing: 3

            Text {
                id: titleText
                objectName: "habitTitle"
                Layout.fillWidth: true
                text: row.title
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.ink
                elide: Text.ElideRight
                textFormat: Text.PlainText

                // A cut title reads whole on hover.
                HoverHandler {
                    id: titleHover
                }
                PlainToolTip {
                    objectName: "habitTitleTip"
                    visible: titleHover.hovered && titleText.truncated
                    text: row.title
                }
            }
            Text {
                visible: row.since !== ""
                text: row.since
                font.pixelSize: 11
                color: Theme.inkDim
                textFormat: Text.PlainText
            }
        }
        Row {
            Layout.preferredHeight: 36
            spacing: 5

            Repeater {
                model: row.weeks

                Rectangle {
                    id: week

                    required property var modelData

                    objectName: "week." + modelData.key
                    anchors.bottom: parent.bottom
                    width: 14
                    height: Math.max(Math.min(modelData.count, 7) * 36 / 7, 3)
                    radius: 3
                    color: modelData.beforeStart ? Theme.white(0.05)
                         : Qt.rgba(row.tint.r, row.tint.g, row.tint.b, modelData.current ? 0.35 : 0.85)
                    border.width: modelData.current && !modelData.beforeStart ? 1 : 0
                    border.color: row.tint

                    HoverHandler {
                        onHoveredChanged: {
                            if (hovered) {
                                row.hoveredWeek = week
                                row.hoveredHelp = week.modelData.help
                            } else if (row.hoveredWeek === week) {
                                row.hoveredWeek = null
                            }
                        }
                    }
                }
            }
        }
        ColumnLayout {
            id: right
            // One width in every row, so the week bars of all habits line up.
            Layout.minimumWidth: 110
            spacing: 3

            Text {
                objectName: "thisWeek"
                Layout.alignment: Qt.AlignRight
                text: Texts.L("habit.thisWeek", [row.thisWeek])
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.lighter(row.tint, 0.45)
                textFormat: Text.PlainText
            }
            Text {
                objectName: "average"
                Layout.alignment: Qt.AlignRight
                text: Texts.L("habit.average", [row.average])
                font.pixelSize: 11
                color: Theme.inkDim
                textFormat: Text.PlainText
            }
        }
    }

    PlainToolTip {
        parent: row.hoveredWeek ?? row
        visible: row.hoveredWeek !== null
        text: row.hoveredHelp
    }
}
