import QtQuick
import Kolvexa.Kit
import Kolvexa.Pill

// The content of the sidebar's card panel: the card with its arrow on the sidebar's side. It
// reports the card's height to the model, which places the panel, and a pointer leaving the
// panel ends a hovered card unless it goes to the row or the corridor between.
Item {
    id: root

    required property DetailCardModel cardModel
    property bool dockedLeft: false

    readonly property real arrowWidth: 9

    DetailCard {
        id: card
        objectName: "panelCard"
        x: root.dockedLeft ? root.arrowWidth : 0
        width: 320
        height: implicitHeight
        cardModel: root.cardModel
        itemID: root.cardModel ? root.cardModel.shownID : ""
        onImplicitHeightChanged: root.reportHeight()
    }

    function reportHeight() {
        if (cardModel && card.implicitHeight > 0 && cardModel.cardHeight !== card.implicitHeight)
            cardModel.cardHeight = card.implicitHeight
    }
    Component.onCompleted: reportHeight()

    DetailArrow {
        objectName: "arrow"
        visible: card.visible
        flipped: root.dockedLeft
        tint: card.tint
        width: root.arrowWidth
        height: 18
        // One point over the card's edge, centred `arrowFromTop` below the panel's top.
        x: root.dockedLeft ? 1 : card.width - 1
        y: (root.cardModel ? root.cardModel.arrowFromTop : 0) - height / 2
    }

    MouseTracker {
        anchors.fill: parent
        onExited: {
            if (root.cardModel)
                root.cardModel.hover("")
        }
    }
}
