import QtQuick
import Kolvexa.Kit

// The background of every input field: a faint fill and a control rim.
RoundedSurface {
    radius: 10
    color: Qt.rgba(1, 1, 1, 0.06)
    borderColor: Theme.controlBorder
    borderWidth: 1
}
