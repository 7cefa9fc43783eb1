import QtQuick
import Kolvexa.Kit

// The weather of the narrow sidebar strip: glyph and temperature, dimmed when the report is old.
// It opens nothing. Without a report to show it takes no space.
Row {
    id: mini

    objectName: "weatherBadgeMini"
    visible: weather.shown
    spacing: 3
    Accessible.role: Accessible.StaticText
    Accessible.name: weather.accessibleName
    opacity: weather.stale ? 0.5 : 1

    WeatherBadgeModel {
        id: weather

        objectName: "weatherBadgeModel"
        state: AppState
        texts: Texts.source
    }

    WeatherGlyph {
        condition: weather.condition
        isDay: weather.isDay
        size: 15
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        text: weather.temperature
        color: Theme.ink
        font.pixelSize: 11
        font.weight: Font.DemiBold
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        Accessible.ignored: true
    }
}
