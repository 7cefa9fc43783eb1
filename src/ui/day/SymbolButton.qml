import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Day

// A bare symbol that acts as a button, in a 22-point square that is all hit area.
T.AbstractButton {
    id: button

    property string symbol
    property real symbolSize: 11
    property color color: Theme.inkFaint
    property string label

    implicitWidth: 22
    implicitHeight: 22
    padding: 0
    Accessible.name: label
    PlainToolTip {
        visible: button.hovered && button.label !== ""
        text: button.label
    }

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            width: button.symbolSize
            height: button.symbolSize
            name: button.symbol
            color: button.color
        }
    }
}
