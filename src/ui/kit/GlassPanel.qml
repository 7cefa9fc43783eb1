import QtQuick
import Kolvexa.Kit

// The surface of floating panels and popovers: the panel colour over whatever lies behind,
// a rim and the top highlight. Qt 6.4 has no live blur, so the panel is nearly opaque instead.
RoundedSurface {
    color: Qt.rgba(Theme.panel.r, Theme.panel.g, Theme.panel.b, 0.92)
    borderColor: Theme.border
    borderWidth: 1
    highlightColor: Theme.highlight
}
