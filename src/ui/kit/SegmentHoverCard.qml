import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// The small card of a highlighted segment: the item's title, its time and state, and the goal
// it counts towards.
GlassPanel {
    id: card

    property var item: null
    property string timeState: ""

    readonly property color tint: timeState === "overdue" ? Theme.overdue
                                                          : Theme.categoryColor(item ? item.category : "")
    readonly property string timeText: {
        if (!item)
            return ""
        const start = TimeText.hhmm(item.start)
        if (String(item.id).startsWith("reminder:"))
            return start
        return start + "\u2013" + TimeText.hhmm(new Date(item.start.getTime() + item.duration * 1000))
    }

    radius: 12
    color: Theme.panel
    highlightColor: "transparent"
    implicitHeight: row.implicitHeight + 16

    // A soft shadow below the card, drawn as a darker rounded plate.
    RoundedSurface {
        z: -1
        x: -4
        y: 2
        width: card.width + 8
        height: card.height + 8
        radius: card.radius + 4
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 8

        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 4
            width: 8
            height: 8
            radius: 4
            color: card.tint
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2

            Text {
                objectName: "title"
                text: card.item ? card.item.title : ""
                font.pixelSize: 12
                font.weight: Font.DemiBold
                font.strikeout: card.timeState === "done"
                color: Theme.ink
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
            Text {
                objectName: "timeLine"
                text: card.timeText + " \u00B7 " + Texts.L("segment.state." + card.timeState)
                font.pixelSize: 11
                color: card.timeState === "overdue" ? Theme.alertText : Theme.inkDim
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
            Text {
                objectName: "goalLine"
                visible: !!card.item && !!card.item.goalTitle
                text: visible ? Texts.L("goal.for", [card.item.goalTitle, card.item.goalPercent || 0]) : ""
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Theme.lighter(Theme.categoryColor(card.item ? card.item.category : ""), 0.45)
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
        }
    }
}
