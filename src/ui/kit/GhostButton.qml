import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// The small secondary button of forms: never wider than its label needs.
GhostStyleButton {
    radius: 10
    fontSize: 13
    fontWeight: Font.Medium
    leftPadding: 14
    rightPadding: 14
    width: implicitWidth
    Layout.fillWidth: false
    Layout.preferredWidth: implicitWidth
    Layout.preferredHeight: implicitHeight
}
