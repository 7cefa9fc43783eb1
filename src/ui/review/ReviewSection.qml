import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Review

// One card of the weekly review: its children stacked at the top left, 20 points in from a faint
// rounded card that fills the space it is given.
InnerCard {
    id: section
    property real spacing: 12
    default property alias content: stack.data

    radius: 22
    fill: Theme.white(0.03)
    implicitWidth: stack.implicitWidth + 40
    implicitHeight: stack.implicitHeight + 40

    ColumnLayout {
        id: stack
        x: 20
        y: 20
        width: section.width - 40
        spacing: section.spacing
    }
}
