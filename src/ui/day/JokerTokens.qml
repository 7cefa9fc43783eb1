pragma ComponentBehavior: Bound
import QtQuick
import Kolvexa.Kit
import Kolvexa.Day

// One small circle per joker of the day: filled while it is left, outlined once used.
Row {
    id: tokens

    property int remaining: 0
    property int total: 0
    property real size: 10
    property string label

    spacing: size * 0.5
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Repeater {
        model: Math.max(0, tokens.total)

        RoundedSurface {
            required property int index

            width: tokens.size
            height: tokens.size
            radius: tokens.size / 2
            color: index < tokens.remaining ? Theme.accent : "transparent"
            borderWidth: index < tokens.remaining ? 0 : 1.5
            borderColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.45)
        }
    }
}
