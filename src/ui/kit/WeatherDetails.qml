import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// The day's weather under the sidebar badge: the glyph with temperature, condition and place,
// the day's range and outlook, the next hours and, for an old report, when it was fetched.
ColumnLayout {
    id: details

    required property WeatherBadgeModel model

    objectName: "weatherDetails"
    // The popover that holds it sets the same content width (a layout's implicit width is its
    // own), so the hour columns share the whole of it.
    width: 240
    spacing: 10

    RowLayout {
        spacing: 10

        WeatherGlyph {
            condition: details.model.condition
            isDay: details.model.isDay
            size: 34
        }
        ColumnLayout {
            spacing: 1

            Text {
                objectName: "weatherHeader"
                text: details.model.header
                color: Theme.ink
                font.pixelSize: 14
                font.weight: Font.DemiBold
                textFormat: Text.PlainText
            }
            Text {
                objectName: "weatherPlace"
                visible: details.model.placeLine.length > 0
                text: details.model.placeLine
                color: Theme.inkDim
                font.pixelSize: 11
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                Layout.maximumWidth: 240 - 34 - 10
            }
        }
    }

    ColumnLayout {
        spacing: 3

        Text {
            objectName: "weatherRange"
            text: details.model.range
            color: Theme.inkSoft
            font.pixelSize: 12
            textFormat: Text.PlainText
        }
        Text {
            objectName: "weatherOutlook"
            text: details.model.outlook
            color: Theme.accentSoft
            font.pixelSize: 12
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
        }
    }

    RowLayout {
        objectName: "weatherHours"
        visible: details.model.hours.length > 0
        spacing: 0
        Layout.fillWidth: true

        Repeater {
            model: details.model.hours

            delegate: ColumnLayout {
                id: hourColumn

                required property var modelData
                // qmllint disable unqualified
                readonly property bool isDay: details.model.isDay
                readonly property color dropColor: details.model.dropColor
                // qmllint enable unqualified

                spacing: 3
                // Equal shares of the whole width: a column's texts alone would cap it at their
                // own width and push the hours together.
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.maximumWidth: Infinity

                Text {
                    text: hourColumn.modelData.hour
                    color: Theme.inkDim
                    font.pixelSize: 10
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                }
                WeatherGlyph {
                    condition: hourColumn.modelData.condition
                    isDay: hourColumn.isDay
                    size: 16
                    animated: false
                    Layout.alignment: Qt.AlignHCenter
                }
                Text {
                    text: hourColumn.modelData.temperature
                    color: Theme.ink
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                }
                Text {
                    text: hourColumn.modelData.chance
                    color: hourColumn.dropColor
                    font.pixelSize: 9
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                }
            }
        }
    }

    Text {
        objectName: "weatherStale"
        visible: details.model.stale
        text: details.model.staleLine
        color: Theme.inkFaint
        font.pixelSize: 11
        textFormat: Text.PlainText
    }
}
