import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// A small up-and-down stepper. It changes `value` within `from` … `to` by `stepSize` and
// reports each change the user makes with `modified`.
T.Control {
    id: stepper

    property int value: 0
    property int from: 0
    property int to: 100
    property int stepSize: 1
    signal modified

    function increase() {
        const next = Math.min(value + stepSize, to)
        if (next !== value) {
            value = next
            modified()
        }
    }
    function decrease() {
        const next = Math.max(value - stepSize, from)
        if (next !== value) {
            value = next
            modified()
        }
    }

    implicitWidth: 22
    implicitHeight: 30
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.SpinBox
    Accessible.name: Texts.L("stepper.value")
    Keys.onUpPressed: increase()
    Keys.onDownPressed: decrease()

    // The kit's focus ring on the stepper and on each arrow: the rim turns accent and doubles.
    background: InputSurface {
        radius: 7
        borderColor: stepper.visualFocus ? Theme.accent : Theme.controlBorder
        borderWidth: stepper.visualFocus ? 2 : 1
    }

    // A child rather than the content item: the arrows' ids need no deferred assignment.
    Column {
        T.AbstractButton {
            id: up
            objectName: "increase"
            width: stepper.width
            height: stepper.height / 2
            enabled: stepper.value < stepper.to
            Accessible.name: Texts.L("stepper.increase")
            onClicked: stepper.increase()
            background: RoundedSurface {
                radius: 7
                color: "transparent"
                borderColor: up.visualFocus ? Theme.accent : "transparent"
                borderWidth: up.visualFocus ? 2 : 0
            }
            contentItem: SymbolIcon {
                name: "chevron.up"
                color: parent.enabled ? Theme.inkSoft : Theme.inkFaint
            }
            padding: 4
        }
        T.AbstractButton {
            id: down
            objectName: "decrease"
            width: stepper.width
            height: stepper.height / 2
            enabled: stepper.value > stepper.from
            Accessible.name: Texts.L("stepper.decrease")
            onClicked: stepper.decrease()
            background: RoundedSurface {
                radius: 7
                color: "transparent"
                borderColor: down.visualFocus ? Theme.accent : "transparent"
                borderWidth: down.visualFocus ? 2 : 0
            }
            contentItem: SymbolIcon {
                name: "chevron.down"
                color: parent.enabled ? Theme.inkSoft : Theme.inkFaint
            }
            padding: 4
        }
    }
}
