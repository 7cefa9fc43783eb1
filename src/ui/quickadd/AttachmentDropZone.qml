import QtQuick
import QtQuick.Shapes
import Kolvexa.Kit
import Kolvexa.QuickAdd

// The dashed box beside an attachment list that says where to drop; it lights up while a drag
// hovers over the caller's drop target. It takes no drops, taps or keys itself.
Item {
    id: zone

    required property string title
    property string subtitle: ""
    property bool targeted: false

    implicitHeight: Math.max(36, column.implicitHeight + 12) + 8

    Item {
        id: box
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4

        Shape {
            anchors.fill: parent

            ShapePath {
                fillColor: zone.targeted ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.08) : "transparent"
                strokeColor: zone.targeted ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.7)
                                           : Theme.white(0.14)
                strokeWidth: 1
                strokeStyle: ShapePath.DashLine
                dashPattern: [4, 3]
                startX: 12.5
                startY: 0.5

                PathLine { x: box.width - 12.5; y: 0.5 }
                PathArc { x: box.width - 0.5; y: 12.5; radiusX: 12; radiusY: 12 }
                PathLine { x: box.width - 0.5; y: box.height - 12.5 }
                PathArc { x: box.width - 12.5; y: box.height - 0.5; radiusX: 12; radiusY: 12 }
                PathLine { x: 12.5; y: box.height - 0.5 }
                PathArc { x: 0.5; y: box.height - 12.5; radiusX: 12; radiusY: 12 }
                PathLine { x: 0.5; y: 12.5 }
                PathArc { x: 12.5; y: 0.5; radiusX: 12; radiusY: 12 }
            }
        }

        Column {
            id: column
            anchors.centerIn: parent
            spacing: 2

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 11
                    height: 11
                    name: "plus"
                    color: zone.targeted ? Theme.accentSoft : Theme.inkDim
                }

                Text {
                    objectName: "dropZoneTitle"
                    text: zone.title
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: zone.targeted ? Theme.accentSoft : Theme.inkDim
                    textFormat: Text.PlainText
                }
            }

            Text {
                objectName: "dropZoneSubtitle"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: zone.subtitle.length > 0
                text: zone.subtitle
                font.pixelSize: 11
                color: Theme.inkFaint
                textFormat: Text.PlainText
            }
        }
    }
}
