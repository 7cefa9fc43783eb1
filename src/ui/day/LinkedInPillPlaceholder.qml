import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Day

// Keeps the place of the outreach contact list's pill on a block until the outreach list comes:
// a plain capsule with the list's name.
RoundedSurface {
    property bool large: true

    Layout.preferredWidth: pillText.implicitWidth + (large ? 24 : 14)
    Layout.preferredHeight: large ? 30 : 24
    Layout.alignment: Qt.AlignVCenter
    radius: height / 2
    color: Theme.white(0.06)
    borderColor: Theme.white(0.12)
    borderWidth: 1

    Text {
        id: pillText
        anchors.centerIn: parent
        text: Texts.L("nav.linkedin")
        font.pixelSize: 11
        font.weight: Font.Medium
        color: Theme.inkSoft
        textFormat: Text.PlainText
    }
}
