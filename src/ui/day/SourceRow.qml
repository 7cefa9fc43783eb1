import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Day

// One source of today's plan in the navigation column: its colour, its name and, when switched
// off, a short note. Pointing at it opens its information; so does the main-window model when it
// names the source.
Item {
    id: row

    property string source
    property string sourceLabel
    property bool switchedOff: false
    property bool hovered: false

    readonly property bool infoOpen: hovered || MainWindowModel.sourceInfo === source

    implicitHeight: content.implicitHeight + 12

    // The colour that stands for a source.
    function sourceColor(name) {
        switch (name) {
        case "routine": return Theme.learning
        case "appleCalendar": return Theme.body
        case "appleReminders": return Qt.rgba(56 / 255, 189 / 255, 248 / 255, 1)
        case "yarvo": return Theme.sales
        case "google": return Theme.focus
        case "quickInput": return Theme.family
        default: return Theme.pause
        }
    }

    RoundedSurface {
        anchors.fill: parent
        radius: 8
        color: row.hovered ? Theme.white(0.05) : "transparent"
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 10
        opacity: row.switchedOff ? 0.55 : 1

        RoundedSurface {
            Layout.preferredWidth: 8
            Layout.preferredHeight: 8
            radius: 3
            color: row.sourceColor(row.source)
        }
        Text {
            Layout.fillWidth: true
            text: row.sourceLabel
            font.pixelSize: 13
            color: row.hovered ? Theme.ink : Theme.inkSoft
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Text {
            visible: row.switchedOff
            text: Texts.L("source.off")
            font.pixelSize: 12
            color: Theme.inkFaint
            textFormat: Text.PlainText
        }
    }

    onInfoOpenChanged: infoOpen ? popup.open() : popup.close()
    Component.onCompleted: {
        if (infoOpen)
            popup.open()
    }

    HoverHandler {
        onHoveredChanged: row.hovered = hovered
    }

    Popup {
        id: popup
        objectName: "sourceInfo-" + row.source
        x: row.width + 6
        y: (row.height - height) / 2
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: RoundedSurface {
            radius: 14
            color: Theme.panel
            borderColor: Theme.border
            borderWidth: 1
        }
        onClosed: {
            row.hovered = false
            if (MainWindowModel.sourceInfo === row.source)
                MainWindowModel.sourceInfo = ""
        }

        contentItem: SourceInfo {
            source: row.source
            color: row.sourceColor(row.source)
            active: popup.visible
        }
    }
}
