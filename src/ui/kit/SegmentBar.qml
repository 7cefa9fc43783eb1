pragma ComponentBehavior: Bound
import QtQuick
import Kolvexa.Kit

// A day plan as one bar of coloured segments, one per item, each as long as its share of the
// planned time: a thin horizontal strip, or a vertical column with a now line and an end-time
// label. A segment can be highlighted by the pointer (horizontal bar) or from outside
// (`pinnedID`); a SegmentHoverLayer above the bar then shows the item's card.
//
// Items are maps with "id", "title", "category", "start" (a date), "duration" (seconds),
// "state" ("done", "now", "upcoming", "overdue", "past") and optionally "goalTitle" and
// "goalPercent".
Item {
    id: bar

    enum Orientation { Horizontal, Vertical }

    property var items: []
    property date now: new Date()
    property int orientation: SegmentBar.Horizontal
    property real thickness: 8
    property var endMarker: undefined
    property bool hoverCard: false
    property string pinnedID: ""
    property string hoveredID: ""

    readonly property bool vertical: orientation === SegmentBar.Vertical
    readonly property string highlightedID: !hoverCard ? "" : (pinnedID !== "" ? pinnedID : hoveredID)
    // What the hover card shows: the highlighted item, its state and its segment's rectangle.
    readonly property SegmentBarSegment highlightedSegment: highlightedIndex >= 0 ? segments.itemAt(highlightedIndex) as SegmentBarSegment : null
    readonly property var highlightedItem: highlightedSegment ? highlightedSegment.item : null
    readonly property string highlightedState: highlightedSegment ? highlightedSegment.timeState : ""
    readonly property rect highlightedRect: highlightedSegment
                                            ? Qt.rect(highlightedSegment.x, highlightedSegment.y,
                                                      highlightedSegment.width, highlightedSegment.height)
                                            : Qt.rect(0, 0, 0, 0)
    readonly property int highlightedIndex: {
        const index = highlightedID === "" ? -1 : layout.indexOf(highlightedID)
        return index >= 0 && segments.count > index && segments.itemAt(index) ? index : -1
    }

    SegmentBarModel {
        id: layout
        items: bar.items
        length: bar.vertical ? bar.height : bar.width
        gap: 3
        now: bar.now
        endMarker: bar.endMarker
    }

    MouseTracker {
        objectName: "tracker"
        visible: !bar.vertical && bar.hoverCard
        width: bar.width
        height: bar.thickness + 8
        y: bar.thickness * 0.5 - height / 2
        onMoved: point => bar.hoveredID = layout.idAt(layout.indexAt(point.x))
        onExited: bar.hoveredID = ""
    }

    Repeater {
        id: segments
        model: layout

        SegmentBarSegment {
            id: segment

            readonly property color tint: timeState === "overdue" ? Theme.overdue : Theme.categoryColor(item.category)
            readonly property bool highlighted: bar.highlightedID !== "" && bar.highlightedID === itemId
            readonly property real radius: bar.vertical ? 5 : bar.thickness * 0.5
            readonly property real fillOpacity: {
                switch (timeState) {
                case "upcoming": return bar.vertical ? 0.35 : 0.28
                case "past": return 0.55
                default: return 1
                }
            }

            objectName: "segment-" + itemId
            x: bar.vertical ? 0 : offset
            y: bar.vertical ? offset : 0
            width: bar.vertical ? bar.thickness : length
            height: bar.vertical ? length : bar.thickness

            // The running item glows: two faint halos in its colour (no live blur in Qt 6.4).
            Repeater {
                model: segment.timeState === "now" ? [4, 2] : []
                RoundedSurface {
                    required property int modelData
                    x: -modelData
                    y: -modelData
                    width: segment.width + 2 * modelData
                    height: segment.height + 2 * modelData
                    radius: segment.radius + modelData
                    color: Qt.rgba(segment.tint.r, segment.tint.g, segment.tint.b, modelData === 4 ? 0.22 : 0.4)
                }
            }
            RoundedSurface {
                anchors.fill: parent
                radius: segment.radius
                color: Qt.rgba(segment.tint.r, segment.tint.g, segment.tint.b, segment.fillOpacity)
                borderWidth: segment.timeState === "now" || segment.highlighted ? 1.5 : 0
                borderColor: Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.9)
            }
        }
    }

    // The now line crosses a vertical bar and sticks out 16 points on each side.
    Item {
        objectName: "nowLine"
        visible: bar.vertical && layout.count > 0
        x: -16
        y: layout.nowPosition - 1
        width: bar.width + 32
        height: 2

        RoundedSurface {
            x: -2
            y: -2
            width: parent.width + 4
            height: parent.height + 4
            radius: height / 2
            color: Qt.rgba(Theme.nowLine.r, Theme.nowLine.g, Theme.nowLine.b, 0.3)
        }
        RoundedSurface {
            anchors.fill: parent
            radius: 1
            color: Theme.nowLine
        }
    }

    Text {
        objectName: "endMarker"
        visible: bar.vertical && layout.count > 0 && bar.endMarker instanceof Date
        text: visible ? TimeText.hhmm(bar.endMarker) : ""
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: Theme.accentSoft
        textFormat: Text.PlainText
        rotation: -90
        // Centred on the marker's position, beside the bar's leading edge.
        x: -14 - width / 2
        y: layout.endMarkerPosition - height / 2
    }
}
