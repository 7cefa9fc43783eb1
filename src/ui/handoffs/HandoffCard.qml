import QtQuick
import Kolvexa.Handoffs

// The dark card of a hand-off window: its children stacked 16 apart inside 26 of margin, as wide
// as it is given and as tall as its content.
Rectangle {
    id: card
    default property alias content: stack.data

    implicitHeight: stack.implicitHeight + 2 * 26
    radius: 30
    color: HandoffPalette.card
    border.width: 1
    border.color: HandoffPalette.hairline

    Column {
        id: stack
        x: 26
        y: 26
        width: card.width - 2 * 26
        spacing: 16
    }
}
