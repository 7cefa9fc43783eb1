import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// An on/off switch without a visible label, tinted `Theme.ok` while on; its accessible name says
// what it switches.
T.Switch {
    id: toggle

    focusPolicy: Qt.TabFocus
    implicitWidth: 38
    implicitHeight: 22
    indicator: Rectangle {
        width: toggle.width
        height: toggle.height
        radius: height / 2
        color: toggle.checked ? Theme.ok : Theme.white(0.12)
        border.width: toggle.visualFocus ? 2 : 0
        border.color: Theme.accentSoft

        Rectangle {
            x: toggle.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: parent.height - 4
            height: width
            radius: width / 2
            color: Theme.ink
        }
    }
}
