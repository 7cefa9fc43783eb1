import QtQuick
import Kolvexa.Kit

Item {
    id: root
    width: 360
    height: 400
    property alias model: timeline

    TimelineModel { id: timeline; hourHeight: 60; minSpan: 24 }

    Repeater {
        model: timeline.hourLines
        Rectangle { x: 40; y: 10 + modelData.y; width: 300; height: 1; color: Theme.borderSoft }
    }
    Repeater {
        model: timeline
        TintedCard {
            required property var item
            required property real blockTop
            required property real blockHeight
            required property int column
            required property int columnCount
            tint: Theme.categoryColor(item.category)
            radius: 8
            x: 44 + column * (296 / columnCount)
            y: 10 + blockTop
            width: 296 / columnCount - 4
            height: blockHeight
            Text { x: 8; y: 4; text: parent.item.title; color: Theme.ink; font.pixelSize: 11; textFormat: Text.PlainText }
        }
    }
}
