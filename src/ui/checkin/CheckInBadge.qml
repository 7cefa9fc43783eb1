import QtQuick
import Kolvexa.Kit

// The mark of a missing morning check-in: the rising sun in a softly tinted rounded square,
// drawn at any size.
RoundedSurface {
    id: badge

    // The side length.
    property real size: 36

    implicitWidth: size
    implicitHeight: size
    radius: size * 0.3
    color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18)

    SymbolIcon {
        anchors.centerIn: parent
        width: badge.size * 0.4
        height: width
        name: "sun.horizon.fill"
        color: Theme.lighter(Theme.accent, 0.3)
    }
}
