import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Contacts

// A filter chip of the outreach list: all contacts or one product.
T.AbstractButton {
    id: chip

    property bool chosen

    implicitHeight: 28
    leftPadding: 11
    rightPadding: 11
    implicitWidth: implicitContentWidth + leftPadding + rightPadding

    background: RoundedSurface {
        radius: height / 2
        color: chip.chosen ? Theme.ink : Theme.white(0.06)
        // The kit's focus ring.
        borderColor: chip.visualFocus ? Theme.accent : "transparent"
        borderWidth: chip.visualFocus ? 2 : 0
    }
    contentItem: Text {
        text: chip.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: chip.chosen ? Theme.onLight : Theme.inkSoft
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
}
