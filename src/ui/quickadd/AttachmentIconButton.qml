import QtQuick
import Kolvexa.Kit
import Kolvexa.QuickAdd

// The small square button of attachment rows and cards: a symbol on a dark plate; its label is
// the tooltip and the accessible name.
RoundedSurface {
    id: button

    required property string symbol
    required property string label
    signal clicked()

    implicitWidth: 26
    implicitHeight: 26
    radius: 8
    color: Qt.rgba(Theme.backdrop.r, Theme.backdrop.g, Theme.backdrop.b, 0.4)
    borderColor: Theme.white(0.15)
    borderWidth: 1
    Accessible.role: Accessible.Button
    Accessible.name: button.label
    Accessible.onPressAction: button.clicked()

    SymbolIcon {
        anchors.centerIn: parent
        width: 11
        height: 11
        name: button.symbol
        color: Theme.inkSoft
    }

    TapHandler {
        onTapped: button.clicked()
    }

    HoverHandler {
        id: hover
    }

    PlainToolTip {
        visible: hover.hovered
        text: button.label
    }
}
