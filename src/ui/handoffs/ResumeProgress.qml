import QtQuick
import Kolvexa.Kit

// A thin progress bar of the resume card; without a progress (-1) only its faint track.
Rectangle {
    id: bar

    property int progress: -1
    property color accent: Theme.accent

    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.08)

    Rectangle {
        visible: bar.progress >= 0
        width: bar.width * Math.max(0, Math.min(100, bar.progress)) / 100
        height: bar.height
        radius: bar.radius
        color: bar.accent
    }
}
