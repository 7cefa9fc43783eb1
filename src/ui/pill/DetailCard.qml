import QtQuick
import Kolvexa.Kit
import Kolvexa.Pill

// One timeline item in a floating card. The host gives it a width (320 beside the sidebar, 400
// in the unfolded pill) and takes its implicit height.
Item {
    id: card

    // The host's card model: the card pins its item through it and registers its area in it.
    property DetailCardModel cardModel
    // The item shown; the sidebar passes the model's shownID, the pill its block's id.
    property string itemID
    // Whether the header shows a close button; it emits closeRequested.
    property bool closable: false

    signal closeRequested

    implicitWidth: 320
    implicitHeight: 120

    GlassPanel {
        anchors.fill: parent
    }
}
