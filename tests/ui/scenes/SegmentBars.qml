import QtQuick
import Kolvexa.Kit

Item {
    width: 420
    height: 340

    SegmentBar {
        id: wide
        objectName: "wideBar"
        x: 40; y: 40; width: 303; height: 10
        thickness: 10
        hoverCard: true
    }
    SegmentBar {
        id: tall
        objectName: "tallBar"
        x: 380; y: 20; width: 10; height: 300
        orientation: SegmentBar.Vertical
        thickness: 10
        hoverCard: false
    }
    SegmentHoverLayer {
        objectName: "hoverLayer"
        anchors.fill: parent
        bars: [wide, tall]
    }
}
