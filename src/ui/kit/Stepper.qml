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

    background: InputSurface {
        radius: 7
    }

    contentItem: Column {
        T.AbstractButton {
            objectName: "increase"
            width: stepper.width
            height: stepper.height / 2
            enabled: stepper.value < stepper.to
            Accessible.name: Texts.L("stepper.increase")
            onClicked: stepper.increase()
            contentItem: SymbolIcon {
                name: "chevron.up"
                color: parent.enabled ? Theme.inkSoft : Theme.inkFaint
            }
            padding: 4
        }
        T.AbstractButton {
            objectName: "decrease"
            width: stepper.width
            height: stepper.height / 2
            enabled: stepper.value > stepper.from
            Accessible.name: Texts.L("stepper.decrease")
            onClicked: stepper.decrease()
            contentItem: SymbolIcon {
                name: "chevron.down"
                color: parent.enabled ? Theme.inkSoft : Theme.inkFaint
            }
            padding: 4
        }
    }
}
