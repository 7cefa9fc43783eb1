import QtQuick
import Kolvexa.Kit

// A card tinted by a colour: the tint at 16 % behind, a stronger rim of it, and the faint top
// highlight that lifts the card off the backdrop.
RoundedSurface {
    property color tint: Theme.focus

    color: Qt.rgba(tint.r, tint.g, tint.b, 0.16)
    borderColor: Qt.rgba(tint.r, tint.g, tint.b, 0.35)
    borderWidth: 1
    highlightColor: Theme.highlight
}
