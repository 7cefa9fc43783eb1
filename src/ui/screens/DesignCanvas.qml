import QtQuick

// Lays its content out once on a 1440 × 900 design and scales it to the window: the smaller of
// the two ratios, centred, with the background colour in the margins. Nothing is laid out again
// for another size.
Rectangle {
    id: canvas

    readonly property real designWidth: 1440
    readonly property real designHeight: 900
    readonly property real scaleFactor: Math.min(width / designWidth, height / designHeight)
    // The background visible beside and above the design.
    readonly property real marginX: (width - designWidth * scaleFactor) / 2
    readonly property real marginY: (height - designHeight * scaleFactor) / 2
    default property alias content: design.data

    Item {
        id: design

        objectName: "designCanvasContent"
        width: canvas.designWidth
        height: canvas.designHeight
        anchors.centerIn: parent
        scale: canvas.scaleFactor
    }
}
