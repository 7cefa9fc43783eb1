pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import QtQuick.Window
import Kolvexa.Kit
import Kolvexa.Day

// Today's plan on a vertical time axis: hour rows, the band of the working hours, the dashed
// end of the work day, one block per item and the now line. The day is scaled to the visible
// height where the hours allow it and scrolls otherwise. Every position comes from the model,
// computed once per change in C++.
InnerCard {
    id: timeline

    radius: 22
    fill: Theme.white(0.03)

    DayTimelineModel {
        id: timelineModel
        objectName: "timelineModel"
        state: AppState
        texts: Texts.source
        viewportHeight: reader.height
        contentWidth: Math.max(0, reader.width - 16)
    }

    // The replan's motion runs only while someone looks at the window, as every animation here.
    readonly property bool watched: Window.window !== null && AmbientPolicy.watch(Window.window).live

    // A block that a replan takes out of the day does not vanish: a copy of it slides 48 points
    // down while it fades out, and then goes. A block that stays (the list was only replaced, or
    // its column grew too narrow to draw) or a removal without a replan goes at once.
    function leave(block: TimelineBlock) {
        if (!block || !timelineModel.motionArmed || !timeline.watched
                || timelineModel.holds(block.key))
            return
        const copy = {}
        for (const name of ["timeline", "index", "key", "title", "category", "blockX", "blockY", "blockWidth",
                            "blockHeight", "columnCount", "done", "running", "conflict", "fixed", "mustDo", "detail",
                            "trailing", "pillLarge", "linkedInPath", "tooltip", "glow", "doneLabel", "tomorrowLabel"])
            copy[name] = block[name]
        // The hours may have been fitted anew in the same change: the copy fades where the item
        // stands on the grid now, not at its former pixels.
        const place = timelineModel.departedPlace(block.key)
        if (place.blockY !== undefined) {
            copy.blockY = place.blockY
            copy.blockHeight = place.blockHeight
        }
        leaving.createObject(content, copy)
    }

    Component {
        id: leaving

        TimelineBlock {
            id: leavingBlock

            objectName: "leaving-" + key
            motionArmed: false
            enabled: false

            ParallelAnimation {
                running: true
                onFinished: leavingBlock.destroy()

                NumberAnimation {
                    target: leavingBlock
                    property: "appearOffset"
                    to: Motion.reduceMotion ? 0 : 48
                    duration: Motion.reduceMotion ? 0 : 600
                    easing.type: Easing.OutCubic
                }
                NumberAnimation {
                    target: leavingBlock
                    property: "appearOpacity"
                    to: 0
                    duration: Motion.reduceMotion ? 250 : 600
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }

    // The area the day is fitted into.
    Item {
        id: reader
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.rightMargin: 16
        anchors.bottomMargin: 4

        Flickable {
            id: flick
            objectName: "timelineFlick"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: timelineModel.contentHeight
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height

            Item {
                id: content
                width: timelineModel.contentWidth
                height: timelineModel.contentHeight

                readonly property real blockWidth: width - timelineModel.axisWidth

                RoundedSurface {
                    objectName: "workBand"
                    visible: timelineModel.workBandVisible
                    x: timelineModel.axisWidth
                    y: timelineModel.workBandY
                    width: content.blockWidth
                    height: timelineModel.workBandHeight
                    radius: 14
                    color: Theme.white(0.02)
                }

                Repeater {
                    model: timelineModel.hours

                    Item {
                        required property real lineY
                        required property string text
                        required property bool hidden

                        x: 0
                        y: lineY
                        width: content.width
                        height: 1

                        Text {
                            width: timelineModel.axisWidth - 12
                            y: -7
                            horizontalAlignment: Text.AlignRight
                            text: parent.text
                            opacity: parent.hidden ? 0 : 1
                            font.pixelSize: 11
                            color: Theme.inkFaint
                            textFormat: Text.PlainText
                        }
                        Rectangle {
                            x: timelineModel.axisWidth
                            width: content.blockWidth
                            height: 1
                            color: Theme.white(0.05)
                        }
                    }
                }

                Shape {
                    objectName: "workEndLine"
                    visible: timelineModel.workEndVisible
                    x: timelineModel.axisWidth
                    y: timelineModel.workEndY
                    width: content.blockWidth
                    height: 1

                    ShapePath {
                        strokeColor: Qt.rgba(1, 176 / 255, 103 / 255, 0.6)
                        strokeWidth: 1
                        strokeStyle: ShapePath.DashLine
                        dashPattern: [5, 4]
                        fillColor: "transparent"
                        startX: 0
                        startY: 0
                        PathLine { x: content.blockWidth; y: 0 }
                    }
                }
                Text {
                    objectName: "workEndLabel"
                    visible: timelineModel.workEndVisible
                    x: content.width - 70 - width / 2
                    y: timelineModel.workEndY + 11 - height / 2
                    text: timelineModel.workEndLabel
                    font.pixelSize: 11
                    font.bold: true
                    color: Theme.accentSoft
                    textFormat: Text.PlainText
                }

                Repeater {
                    model: timelineModel.blocks

                    TimelineBlock {
                        timeline: timelineModel
                        motionArmed: timelineModel.motionArmed && timeline.watched
                    }

                    onItemRemoved: (index, item) => timeline.leave(item as TimelineBlock)
                }

                // A crowd of more blocks than there is room for: the blocks without room are
                // counted on a badge in the crowd's last column, over the time they would take.
                Repeater {
                    model: timelineModel.overflows

                    RoundedSurface {
                        id: overflow

                        required property string key
                        required property real blockX
                        required property real blockY
                        required property real blockWidth
                        required property real blockHeight
                        required property string text
                        required property string label

                        objectName: "overflow-" + key
                        x: blockX
                        y: blockY
                        width: blockWidth
                        height: blockHeight
                        radius: 14
                        color: Theme.white(0.06)
                        borderColor: Theme.white(0.18)
                        borderWidth: 1
                        Accessible.role: Accessible.StaticText
                        Accessible.name: label

                        Text {
                            objectName: "overflowText"
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: Math.min(8, Math.max(0, (overflow.height - height) / 2))
                            width: Math.min(implicitWidth, overflow.width - 8)
                            horizontalAlignment: Text.AlignHCenter
                            text: overflow.text
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: Theme.ink
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                        }
                    }
                }

                Item {
                    objectName: "nowLine"
                    visible: timelineModel.nowVisible
                    y: timelineModel.nowY
                    width: content.width

                    RoundedSurface {
                        x: timelineModel.axisWidth - 4 - 3
                        y: -1 - 3
                        width: content.blockWidth + 4 + 6
                        height: 2 + 6
                        radius: 4
                        color: Qt.rgba(Theme.nowLine.r, Theme.nowLine.g, Theme.nowLine.b, 0.18)
                    }
                    RoundedSurface {
                        x: timelineModel.axisWidth - 4
                        y: -1
                        width: content.blockWidth + 4
                        height: 2
                        radius: 1
                        color: Theme.nowLine
                    }
                    RoundedSurface {
                        x: timelineModel.axisWidth - 26 - width / 2
                        y: -height / 2
                        width: nowText.implicitWidth + 14
                        height: nowText.implicitHeight + 6
                        radius: 8
                        color: Theme.nowLine

                        Text {
                            id: nowText
                            objectName: "nowText"
                            anchors.centerIn: parent
                            text: timelineModel.nowText
                            font.pixelSize: 11
                            font.bold: true
                            color: Qt.rgba(20 / 255, 16 / 255, 14 / 255, 1)
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }

        // Nothing planned: the mascot and a word, centred over the block area.
        RoundedSurface {
            objectName: "emptyState"
            visible: timelineModel.empty
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: timelineModel.axisWidth / 2
            width: emptyColumn.implicitWidth + 56
            height: emptyColumn.implicitHeight + 44
            radius: 22
            color: Qt.rgba(Theme.panel.r, Theme.panel.g, Theme.panel.b, 0.9)
            borderColor: Theme.borderSoft
            borderWidth: 1

            Column {
                id: emptyColumn
                anchors.centerIn: parent
                spacing: 8

                MascotImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    pose: timelineModel.mascotPose
                    size: 120
                    framed: false
                    alive: timelineModel.empty
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Texts.L("day.empty.title")
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: Theme.ink
                    textFormat: Text.PlainText
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Texts.L("day.empty.sub")
                    font.pixelSize: 13
                    color: Theme.inkDim
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
