import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// A small round button showing one symbol, for the arrows of pickers.
T.AbstractButton {
    id: button

    property string symbol

    implicitWidth: 26
    implicitHeight: 26
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button

    background: Rectangle {
        radius: width / 2
        color: button.down ? Theme.white(0.14) : button.hovered ? Theme.white(0.07) : "transparent"
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            width: 12
            height: 12
            name: button.symbol
            color: Theme.ink
        }
    }
}
