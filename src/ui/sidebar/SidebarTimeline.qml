pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Kolvexa.Kit
import Kolvexa.Pill
import Kolvexa.Sidebar

// The wide sidebar's timeline card: up to six hours of the day with an hour scale, the work-end
// and now lines, the blocks side by side where they overlap and the rows of due reminders. The
// pointer over an item hands it to the detail card; a click pins the card; the wheel moves the
// window by whole hours.
InnerCard {
    id: card

    property real labelWidth: 46
    readonly property SidebarTimelineModel model: timelineModel

    // The bell in the header asks for a new reminder.
    signal newReminder()

    objectName: "sidebarTimeline"
    radius: 22
    fill: Theme.white(0.045)

    SidebarTimelineModel {
        id: timelineModel
        objectName: "sidebarTimelineModel"
        state: AppState
        texts: Texts.source
        sidebar: SidebarState
        labelWidth: card.labelWidth
        width: area.width
        height: area.height
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        anchors.rightMargin: 12
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 14

            Text {
                text: Texts.L("sidebar.today")
                font.pixelSize: 13
                font.bold: true
                color: Theme.ink
                textFormat: Text.PlainText
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                objectName: "rangeText"
                text: timelineModel.rangeText
                font.pixelSize: 12
                color: Theme.inkDim
                textFormat: Text.PlainText
            }
            Item {
                objectName: "bellButton"
                Layout.preferredWidth: 24
                Layout.preferredHeight: 22
                Accessible.role: Accessible.Button
                Accessible.name: Texts.L("reminder.new")
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 12
                    height: 12
                    name: "bell.badge"
                    color: Theme.inkDim
                }
                MouseArea {
                    id: bellArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: card.newReminder()
                }
                PlainToolTip {
                    visible: bellArea.containsMouse
                    text: Texts.L("reminder.new")
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Item {
                id: area
                objectName: "timelineArea"
                anchors.fill: parent
                anchors.topMargin: 6
                anchors.bottomMargin: 6

                // The detail card is placed by its item's rectangle on the screen and by the
                // sidebar's inner edge.
                DetailAnchorReporter {
                    anchors.fill: parent
                    cardModel: SidebarState.detail
                    rect: timelineModel.focusedRect
                    dockedLeft: SidebarState.dockedLeft
                }

                // The hour scale.
                Repeater {
                    model: timelineModel.hours

                    Item {
                        id: hour
                        required property var modelData
                        y: hour.modelData.y
                        width: area.width

                        Text {
                            width: card.labelWidth - 8
                            y: -height / 2
                            horizontalAlignment: Text.AlignRight
                            text: hour.modelData.label
                            font.pixelSize: 10
                            color: Theme.inkFaint
                            textFormat: Text.PlainText
                        }
                        Rectangle {
                            x: card.labelWidth
                            width: area.width - card.labelWidth
                            height: 1
                            color: Theme.white(0.05)
                        }
                    }
                }

                // The end of work, dashed.
                Shape {
                    objectName: "workEndLine"
                    visible: timelineModel.workEndY >= 0
                    y: timelineModel.workEndY
                    width: area.width
                    height: 1
                    ShapePath {
                        strokeColor: Qt.alpha(Theme.accent, 0.6)
                        strokeWidth: 1
                        strokeStyle: ShapePath.DashLine
                        dashPattern: [4, 3]
                        startX: card.labelWidth
                        startY: 0.5
                        PathLine { x: area.width; y: 0.5 }
                    }
                }

                Repeater {
                    model: timelineModel.items

                    SidebarTimelineItem {
                        onPinned: id => timelineModel.pin(id)
                        onToggled: id => timelineModel.toggleDone(id)
                    }
                }

                // The now line with its dot at the label column's edge.
                Item {
                    objectName: "nowLine"
                    visible: timelineModel.nowY >= 0
                    y: timelineModel.nowY
                    z: 2
                    width: area.width
                    Rectangle {
                        x: card.labelWidth - 4
                        y: -1
                        width: area.width - card.labelWidth + 4
                        height: 2
                        radius: 1
                        color: Theme.nowLine
                    }
                    Rectangle {
                        x: card.labelWidth - 6
                        y: -5
                        width: 10
                        height: 10
                        radius: 5
                        color: Theme.nowLine
                    }
                }

                // Hover and the wheel, watched without taking a click from the items.
                MouseTracker {
                    objectName: "timelineTracker"
                    anchors.fill: parent
                    onMoved: point => timelineModel.track(point.x, point.y, true)
                    onExited: timelineModel.track(0, 0, false)
                    onScrolled: angleDelta => timelineModel.wheel(angleDelta.y)
                }

                ColumnLayout {
                    objectName: "emptyTimeline"
                    visible: timelineModel.items.count === 0
                    x: card.labelWidth + (area.width - card.labelWidth - width) / 2
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    MascotImage {
                        Layout.alignment: Qt.AlignHCenter
                        pose: timelineModel.mascotPose
                        size: 72
                        framed: false
                        alive: false
                    }
                    RoundedSurface {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: emptyText.implicitWidth + 28
                        implicitHeight: emptyText.implicitHeight + 16
                        radius: height / 2
                        color: Qt.alpha(Theme.panel, 0.85)
                        Text {
                            id: emptyText
                            anchors.centerIn: parent
                            text: timelineModel.emptyText
                            horizontalAlignment: Text.AlignHCenter
                            font.pixelSize: 12
                            color: Theme.inkDim
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
    }
}
