import QtQuick
import Kolvexa.Handoffs

// A tile inside a hand-off card: its children stacked 10 apart inside 16 of margin.
Rectangle {
    id: tile
    default property alias content: stack.data

    implicitHeight: stack.implicitHeight + 2 * 16
    radius: 20
    color: HandoffPalette.tile
    border.width: 1
    border.color: HandoffPalette.tileBorder

    Column {
        id: stack
        x: 16
        y: 16
        width: tile.width - 2 * 16
        spacing: 10
    }
}
