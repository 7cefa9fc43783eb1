import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Contacts

// A square symbol button that steps through the outreach list; its label is for assistive
// technology only.
T.AbstractButton {
    id: button

    property string symbol
    property string label

    implicitWidth: 32
    implicitHeight: 32
    Accessible.name: label

    background: RoundedSurface {
        radius: 10
        color: Theme.white(0.06)
        // The kit's focus ring.
        borderColor: button.visualFocus ? Theme.accent : Theme.controlBorder
        borderWidth: button.visualFocus ? 2 : 1
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            width: 11
            height: 11
            name: button.symbol
            color: Theme.ink
        }
    }
}
