pragma Singleton
import QtQuick
import Kolvexa.Kit

// The dark palette every view draws with: one colour per category, ink shades for text,
// the accent, the overdue red, and white at fixed opacities for faint fills and hairlines.
QtObject {
    readonly property color focus: "#5B8CFF"
    readonly property color body: "#3FB98A"
    readonly property color learning: "#A78BFA"
    readonly property color sales: "#F59E52"
    readonly property color family: "#F28AB2"
    readonly property color project: "#E8C547"
    readonly property color pause: "#8A919C"
    readonly property color nowLine: "#FF6B4A"
    readonly property color backdrop: "#0B0D14"
    readonly property color panel: "#15171F"
    readonly property color ink: "#F1F2F6"
    readonly property color inkSoft: "#D5D8E0"
    readonly property color inkMuted: "#C8CCD6"
    readonly property color inkDim: "#A9AEBC"
    readonly property color inkFaint: "#8D93A1"
    readonly property color onLight: "#0B0D14"
    readonly property color accent: "#FFB067"
    readonly property color accentSoft: "#FFC58F"
    readonly property color ok: "#3FB98A"
    readonly property color okText: "#A6EBCB"
    readonly property color alertText: "#FFB4A3"
    readonly property color overdue: "#F0475A"

    readonly property color innerCard: Qt.rgba(1, 1, 1, 0.04)
    readonly property color border: Qt.rgba(1, 1, 1, 0.12)
    readonly property color borderSoft: Qt.rgba(1, 1, 1, 0.07)
    readonly property color highlight: Qt.rgba(1, 1, 1, 0.08)
    readonly property color controlFill: Qt.rgba(1, 1, 1, 0.07)
    readonly property color controlBorder: Qt.rgba(1, 1, 1, 0.14)

    // The colour of a category by its raw value ("focus" … "pause"); pause for anything else.
    function categoryColor(category: string): color {
        switch (category) {
        case "focus": return focus
        case "body": return body
        case "learning": return learning
        case "sales": return sales
        case "family": return family
        case "project": return project
        default: return pause
        }
    }

    // The colour blended with white: 0 leaves it, 1 gives white.
    function lighter(base: color, fraction: real): color {
        const f = Math.max(0, Math.min(1, fraction))
        return Qt.rgba(base.r + (1 - base.r) * f, base.g + (1 - base.g) * f, base.b + (1 - base.b) * f, base.a)
    }

    // White at an opacity, for faint fills.
    function white(opacity: real): color {
        return Qt.rgba(1, 1, 1, opacity)
    }
}
