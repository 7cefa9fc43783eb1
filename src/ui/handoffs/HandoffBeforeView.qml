pragma ComponentBehavior: Bound
import QtQuick
import Kolvexa.Kit
import Kolvexa.Review
import Kolvexa.Handoffs

// Shortly before a break: when it starts, what happens now, and one tile per agent session
// asked for a hand-off.
Item {
    id: view
    required property HandoffBeforeModel model
    signal closeRequested()

    implicitWidth: 520
    implicitHeight: card.implicitHeight

    HandoffCard {
        id: card
        width: view.width

        HandoffEyebrow {
            objectName: "handoffBeforeEyebrow"
            visible: view.model.hasMarker
            text: view.model.eyebrow
            color: HandoffPalette.orange
        }
        HandoffHeading {
            text: Texts.lookup("Handoffs", "handoffs.before.title")
        }
        Text {
            width: parent.width
            text: Texts.lookup("Handoffs", "handoffs.before.subtitle")
            color: HandoffPalette.muted
            font.pixelSize: 15
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "handoffBeforeEmpty"
            width: parent.width
            visible: view.model.sessions.length === 0
            text: Texts.lookup("Handoffs", "handoffs.before.empty")
            color: HandoffPalette.secondary
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        Repeater {
            model: view.model.sessions
            delegate: HandoffSessionTile {
                required property var modelData
                width: card.width - 2 * 26
                session: modelData
            }
        }
    }

    FloatingCardClose {
        objectName: "cardClose"
        onClicked: view.closeRequested()
    }
}
