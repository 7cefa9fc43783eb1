import QtQuick
import Kolvexa.Kit
import Kolvexa.Pill

// The detail card of the announced block, 400 wide, with a close button that takes note of the
// block.
Item {
    id: holder

    required property StatusPillModel model

    implicitHeight: 200

    GlassPanel {
        anchors.fill: parent
        radius: 18
    }

    Text {
        x: 16
        y: 16
        width: parent.width - 32
        text: holder.model.title
        textFormat: Text.PlainText
        color: Theme.ink
        font.pixelSize: 14
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
}
