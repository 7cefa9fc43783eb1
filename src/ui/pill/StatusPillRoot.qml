import QtQuick
import Kolvexa.Kit
import Kolvexa.Pill

// What the pill's panel holds: the row, or, unfolded, the card of the coming block, which
// unrolls downward from its top edge (a plain fade when motion is reduced). Its implicit size is
// the panel's: the row's while folded, the card's from the unfold until the card has gone.
Item {
    id: root

    required property StatusPillModel model

    readonly property bool showsCard: model.expanded && model.kind === "upcoming"
    readonly property bool cardUp: cardHolder.visible

    objectName: "pillRoot"
    implicitWidth: 400
    implicitHeight: cardUp ? cardLoader.implicitHeight : row.implicitHeight

    StatusPill {
        id: row
        objectName: "pillRow"
        width: 400
        height: implicitHeight
        model: root.model
        // Fading out under the card, it takes no more taps.
        enabled: !root.showsCard
        opacity: root.showsCard ? 0 : 1
        visible: opacity > 0 && root.model.kind.length > 0
        // The card unfolds as a drag enters; a drop the row still took tells it there as well.
        onRefused: (name, reason) => {
            if (cardLoader.item)
                (cardLoader.item as DetailCard).showRefusal(name, reason)
        }

        Behavior on opacity {
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }
    }

    Item {
        id: cardHolder
        objectName: "pillCard"
        width: 400
        // The unroll: the top part of the card, from a tenth of it to all of it.
        height: cardLoader.implicitHeight * reveal
        clip: reveal < 1
        opacity: root.showsCard ? 1 : 0
        visible: opacity > 0

        property real reveal: root.showsCard || Motion.reduceMotion ? 1 : 0.1

        Behavior on opacity {
            NumberAnimation { duration: Motion.reduceMotion ? 200 : 400; easing.type: Easing.InOutQuad }
        }
        Behavior on reveal {
            enabled: !Motion.reduceMotion
            NumberAnimation { duration: 400; easing.type: Easing.OutCubic }
        }

        // Made when the pill unfolds and gone once it has folded: a card nobody sees would
        // follow every change of the state and read its pictures for nothing. qmllint does not
        // follow the root's id into a Loader's component and calls those reads unqualified.
        // qmllint disable unqualified
        Loader {
            id: cardLoader
            width: 400
            active: root.showsCard || cardHolder.opacity > 0
            sourceComponent: DetailCard {
                width: 400
                cardModel: root.model.card
                itemID: root.model.itemID
                closable: true
                onCloseRequested: root.model.closeCard()
            }
        }
        // qmllint enable unqualified
    }
}
