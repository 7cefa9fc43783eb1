import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Screens

// The grey screen for work in a block meant for being away: the time now, the headline, the
// seconds until it greys out, the block's title and the button to say "I'm away". Escape does
// nothing here.
DesignCanvas {
    id: screen

    property EscalationModel screenModel
    property color ink: "#EDEDED"

    objectName: "escalationScreen"
    color: "#2B2B2B"
    focus: true

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 80
        spacing: 28

        Item {
            Layout.fillHeight: true
        }

        Text {
            objectName: "stillLine"
            Layout.alignment: Qt.AlignHCenter
            text: screen.screenModel ? screen.screenModel.stillLine : ""
            font.pixelSize: 22
            font.bold: true
            font.letterSpacing: 2.6
            font.capitalization: Font.AllUppercase
            color: "#BDBDBD"
            textFormat: Text.PlainText
        }

        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Texts.LE("engines.escalation.line")
            font.pixelSize: 96
            font.bold: true
            wrapMode: Text.Wrap
            color: screen.ink
            textFormat: Text.PlainText
        }

        Text {
            objectName: "countdownLine"
            Layout.alignment: Qt.AlignHCenter
            text: screen.screenModel ? screen.screenModel.countdownLine : ""
            font.pixelSize: 22
            color: "#A8A8A8"
            textFormat: Text.PlainText
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: screen.screenModel ? screen.screenModel.title : ""
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: "#A8A8A8"
            textFormat: Text.PlainText
        }

        PillButton {
            objectName: "awayButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            kind: "primary"
            fill: screen.ink
            labelColor: "#2B2B2B"
            implicitHeight: 56
            radius: 14
            text: Texts.LE("engines.away")
            onClicked: screen.screenModel.away()
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
