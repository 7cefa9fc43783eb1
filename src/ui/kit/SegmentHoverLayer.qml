import QtQuick
import Kolvexa.Kit

// Lay over a view that holds segment bars: shows the card of whichever bar has a highlighted
// segment, 8 points below the segment, centred on it and 12 points inside the view's sides.
// It never takes clicks.
Item {
    id: layer

    property list<SegmentBar> bars

    readonly property SegmentBar activeBar: {
        for (let i = 0; i < bars.length; ++i)
            if (bars[i].highlightedItem)
                return bars[i]
        return null
    }

    SegmentHoverCard {
        id: card
        objectName: "hoverCard"

        readonly property rect anchorRect: layer.activeBar
                                           ? layer.activeBar.mapToItem(layer, layer.activeBar.highlightedRect)
                                           : Qt.rect(0, 0, 0, 0)

        visible: layer.activeBar !== null
        item: layer.activeBar ? layer.activeBar.highlightedItem : null
        timeState: layer.activeBar ? layer.activeBar.highlightedState : ""
        width: Math.min(layer.width - 24, 240)
        height: implicitHeight
        x: Math.min(Math.max(anchorRect.x + anchorRect.width / 2 - width / 2, 12), layer.width - width - 12)
        y: anchorRect.y + anchorRect.height + 8
    }
}
