pragma Singleton
import QtQuick

// The colours of the hand-off windows: a dark, slightly translucent card whatever the desktop's
// theme, with its own greens and ambers for the sessions' states.
QtObject {
    readonly property color card: Qt.rgba(21 / 255, 23 / 255, 31 / 255, 0.92)
    readonly property color hairline: Qt.rgba(1, 1, 1, 0.12)
    readonly property color tile: Qt.rgba(1, 1, 1, 0.04)
    readonly property color tileBorder: Qt.rgba(1, 1, 1, 0.08)
    readonly property color text: Qt.rgba(241 / 255, 242 / 255, 246 / 255, 1)
    readonly property color body: Qt.rgba(228 / 255, 230 / 255, 236 / 255, 1)
    readonly property color secondary: Qt.rgba(169 / 255, 174 / 255, 188 / 255, 1)
    readonly property color muted: Qt.rgba(200 / 255, 204 / 255, 214 / 255, 1)
    readonly property color ink: Qt.rgba(11 / 255, 13 / 255, 20 / 255, 1)
    readonly property color orange: Qt.rgba(1, 197 / 255, 143 / 255, 1)
    readonly property color amber: Qt.rgba(1, 208 / 255, 163 / 255, 1)
    readonly property color green: Qt.rgba(166 / 255, 235 / 255, 203 / 255, 1)
    readonly property color badge: Qt.rgba(245 / 255, 158 / 255, 82 / 255, 0.2)

    function white(opacity: real): color {
        return Qt.rgba(1, 1, 1, opacity);
    }
}
