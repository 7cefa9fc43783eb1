import QtQuick
import QtQuick.Controls
import Kolvexa.Kit
import Kolvexa.Day

// The small framed caption at the end of the quick-add field that names the global quick-add
// hot key, or says, struck through, that registering it failed.
Item {
    id: hint

    property bool registered: false

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 8

    Text {
        id: label
        anchors.centerIn: parent
        text: hint.registered ? Texts.L("sidebar.quickAdd.hint") : Texts.L("sidebar.quickAdd.hintUnavailable")
        font.pixelSize: 11
        font.strikeout: !hint.registered
        color: hint.registered ? Theme.inkMuted : Theme.inkFaint
        textFormat: Text.PlainText
    }

    RoundedSurface {
        anchors.fill: parent
        radius: 8
        borderWidth: 1
        borderColor: Theme.white(hint.registered ? 0.14 : 0.08)
    }

    HoverHandler { id: hover }
    PlainToolTip {
        visible: hover.hovered && !hint.registered
        text: Texts.L("sidebar.quickAdd.hintUnavailableHelp")
    }
}
