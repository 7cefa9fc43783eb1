import QtQuick
import Kolvexa.Kit
import Kolvexa.Day

// A plain mark that keeps the place of a control whose part of the application comes later.
RoundedSurface {
    property alias text: label.text

    implicitWidth: label.implicitWidth + 28
    implicitHeight: 40
    radius: 13
    color: Theme.white(0.04)
    borderColor: Theme.borderSoft
    borderWidth: 1

    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: 13
        color: Theme.inkFaint
        textFormat: Text.PlainText
    }
}
