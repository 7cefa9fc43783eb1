import QtQuick
import QtQuick.Layouts

// One agent run that still runs long: its goal (or project and agent), how far it got or since
// when it runs, and its progress bar; in the full form the project under the bar when the goal
// took the headline. The compact form wraps its two texts and shows a bar only when the progress
// is known.
ColumnLayout {
    id: row

    // {headline, detail, project, progress} as the screen's model writes a run.
    property var run: ({})
    property color ink: "#FBF3EE"
    property color soft: "#E8D6CB"
    property color accent: "#A6EBCB"
    property bool compact: false

    readonly property int progress: run.progress === undefined ? -1 : run.progress

    spacing: compact ? 5 : 7

    Text {
        visible: row.compact
        Layout.fillWidth: true
        text: row.run.headline ?? ""
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: row.ink
        wrapMode: Text.Wrap
        maximumLineCount: 2
        textFormat: Text.PlainText
    }

    Text {
        visible: row.compact
        Layout.fillWidth: true
        text: row.run.detail ?? ""
        font.pixelSize: 12 // whole pixels only: 11.5 rounded
        color: row.soft
        wrapMode: Text.Wrap
        maximumLineCount: 2
        textFormat: Text.PlainText
    }

    RowLayout {
        visible: !row.compact
        Layout.fillWidth: true
        spacing: 8

        Text {
            objectName: "runHeadline"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBaseline
            text: row.run.headline ?? ""
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: row.ink
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }

        Text {
            objectName: "runDetail"
            Layout.alignment: Qt.AlignBaseline
            text: row.run.detail ?? ""
            font.pixelSize: 13
            color: row.soft
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }

    RunProgressBar {
        visible: !row.compact || row.progress >= 0
        Layout.fillWidth: true
        implicitHeight: row.compact ? 4 : 6
        progress: row.progress
        accent: row.accent
    }

    Text {
        visible: !row.compact && (row.run.project ?? "") !== ""
        Layout.fillWidth: true
        text: row.run.project ?? ""
        font.pixelSize: 12
        color: Qt.rgba(row.soft.r, row.soft.g, row.soft.b, 0.8)
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
    }
}
