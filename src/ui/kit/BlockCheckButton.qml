import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// The square tick at the start of a plan block: outlined while open, filled with a tick when
// done. `border`, when set, outlines the open square instead of `color`.
T.AbstractButton {
    id: check

    property bool done: false
    property color color: Theme.focus
    property real size: 22
    property var border: undefined
    property string label: ""

    implicitWidth: size
    implicitHeight: size
    padding: 0
    focusPolicy: Qt.TabFocus
    Accessible.name: label
    Accessible.role: Accessible.CheckBox
    Accessible.checked: done

    background: RoundedSurface {
        radius: check.size * 0.36
        color: check.done ? check.color : "transparent"
        borderWidth: 1.5
        borderColor: check.done || check.border === undefined ? check.color : check.border
    }

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            width: check.size * 0.5
            height: check.size * 0.5
            name: "checkmark"
            color: Theme.onLight
            visible: check.done
        }
    }
}
