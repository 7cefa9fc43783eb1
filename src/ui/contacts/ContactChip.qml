import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Contacts

// A filter chip of the outreach list: all contacts or one product.
T.AbstractButton {
    id: chip

    property bool chosen

    implicitHeight: 28
    implicitWidth: label.implicitWidth + 22

    background: RoundedSurface {
        radius: height / 2
        color: chip.chosen ? Theme.ink : Theme.white(0.06)
    }
    contentItem: Text {
        id: label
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
