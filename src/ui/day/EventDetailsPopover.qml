import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Day

// A fixed event's details: time range and title, calendar, location, notes, and the join button
// when the texts hold a meeting link. Everything here comes from a calendar: shown as plain text.
ColumnLayout {
    id: popover

    property alias itemID: details.itemID

    spacing: 12
    width: 300 - 2 * 16

    EventDetailsModel {
        id: details
        state: AppState
        texts: Texts.source
    }

    readonly property color tone: Theme.categoryColor(details.category)

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        EyebrowText {
            text: details.span
            color: Theme.lighter(popover.tone, 0.5)
        }
        Text {
            objectName: "eventTitle"
            Layout.fillWidth: true
            text: details.title
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.ink
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }

    DetailLine {
        objectName: "eventCalendar"
        visible: details.calendarName !== ""
        text: details.calendarName
        symbol: "calendar"
    }
    DetailLine {
        objectName: "eventLocation"
        visible: details.location !== ""
        text: details.location
        symbol: "mappin.and.ellipse"
    }

    InnerCard {
        objectName: "eventNotes"
        visible: details.notes !== ""
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(140, notesText.implicitHeight + 20)
        radius: 12
        fill: Theme.innerCard

        ScrollView {
            anchors.fill: parent
            anchors.margins: 10
            contentWidth: availableWidth
            clip: true
            TextEdit {
                id: notesText
                width: parent.width
                text: details.notes
                readOnly: true
                selectByMouse: true
                font.pixelSize: 12
                color: Theme.inkDim
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
            }
        }
    }

    JoinMeetingButton {
        visible: details.joinLink !== ""
        Layout.fillWidth: true
        Layout.preferredHeight: 36
        radius: 12
        link: details.joinLink
    }

    component DetailLine: RowLayout {
        id: line
        property string text
        property string symbol
        Layout.fillWidth: true
        spacing: 8
        SymbolIcon {
            Layout.preferredWidth: 13
            Layout.preferredHeight: 13
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            name: line.symbol
            color: Theme.inkFaint
        }
        Text {
            Layout.fillWidth: true
            text: line.text
            maximumLineCount: 2
            elide: Text.ElideRight
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Theme.inkSoft
            textFormat: Text.PlainText
        }
    }
}
