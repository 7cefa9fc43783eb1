pragma Singleton
import QtQuick

// The fixed dark palette of the full-screen screens, and one tint per category: a dark canvas,
// the category's bright accent and that accent faintly. These are not the main window's
// category colours.
QtObject {
    readonly property color text: "#EEF5F1"
    readonly property color textSoft: "#C4D8CE"
    readonly property color panel: Qt.rgba(1, 1, 1, 0.06)
    readonly property color strongButton: "#EEF5F1"

    readonly property var canvases: ({
            "focus": "#101A33",
            "body": "#0A1D16",
            "learning": "#1E1030",
            "sales": "#22140A",
            "family": "#28121D",
            "project": "#14201A",
            "pause": "#0E1F22"
        })
    readonly property var accents: ({
            "focus": "#9DB8FF",
            "body": "#7FE0B5",
            "learning": "#C9A8FF",
            "sales": "#FFC58F",
            "family": "#F28AB2",
            "project": "#B6E07F",
            "pause": "#8FE3E0"
        })

    // The tint of a category by its raw name; focus for an unknown one.
    function canvas(category: string): color {
        return canvases[category] ?? canvases["focus"];
    }
    function accent(category: string): color {
        return accents[category] ?? accents["focus"];
    }
    function accentSoft(category: string): color {
        const a = accent(category);
        return Qt.rgba(a.r, a.g, a.b, 0.12);
    }
}
