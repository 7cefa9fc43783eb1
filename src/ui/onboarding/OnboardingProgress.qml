pragma ComponentBehavior: Bound
import QtQuick
import Kolvexa.Kit

// One capsule per step: the current one long, the ones up to it in the accent colour.
Row {
    id: progress

    property int current: 0
    property int count: 8
    property string label

    spacing: 6
    Accessible.role: Accessible.ProgressBar
    Accessible.name: label

    Repeater {
        model: progress.count

        Rectangle {
            required property int index

            width: index === progress.current ? 28 : 14
            height: 6
            radius: 3
            color: index <= progress.current ? Theme.accent : Theme.white(0.14)
        }
    }
}
