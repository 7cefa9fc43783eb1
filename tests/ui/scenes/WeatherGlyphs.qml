import QtQuick
import Kolvexa.Kit

Item {
    width: 360
    height: 120

    Row {
        spacing: 12

        WeatherGlyph {
            objectName: "rain"
            condition: "rain"
            size: 34
        }
        WeatherGlyph {
            objectName: "clear"
            condition: "clear"
            isDay: false
            size: 20
        }
        WeatherGlyph {
            objectName: "still"
            condition: "rain"
            size: 16
            animated: false
        }
    }
}
