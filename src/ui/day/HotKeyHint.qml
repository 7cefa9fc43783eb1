import QtQuick
import QtQuick.Controls
import Kolvexa.Kit
import Kolvexa.Day

// The small framed caption at the end of the quick-add field that names the global quick-add
// hot key that holds, or says, struck through, that no key could be registered. Its tooltip then
// says where a key of the user's own choice can be set instead.
Item {
    id: hint

    property bool registered: false
    // The raw value of the key that holds: "altSpace" or "ctrlAltSpace".
    property string hotKey: "altSpace"

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 8

    Text {
        id: label
        objectName: "hotKeyHintLabel"
        anchors.centerIn: parent
        text: !hint.registered ? Texts.L("sidebar.quickAdd.hintUnavailable")
                               : hint.hotKey === "ctrlAltSpace" ? Texts.L("sidebar.quickAdd.hintCtrlAlt")
                                                                : Texts.L("sidebar.quickAdd.hint")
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
        objectName: "hotKeyHintHelp"
        visible: hover.hovered && !hint.registered
        text: Texts.L("sidebar.quickAdd.hintUnavailableHelp") + "\n" + Texts.L("sidebar.quickAdd.hintShortcutSetting")
    }
}
