import QtQuick
import Kolvexa.Kit

// A date field above a form whose parts are drawn in a colour nothing of the field uses, so
// that any of it showing through the open month popup can be counted.
Item {
    width: 420
    height: 460

    Rectangle {
        objectName: "formBelow"
        x: 0
        y: 50
        width: 420
        height: 410
        color: "#FF0000"

        Repeater {
            model: 12

            Rectangle {
                required property int index

                x: 10 + (index % 4) * 100
                y: 10 + Math.floor(index / 4) * 60
                width: 90
                height: 30
                radius: 15
                color: "#00FF00"
            }
        }
    }
    DateField {
        id: dateField
        objectName: "dateField"
        x: 12
        y: 12
        date: "2026-10-20"
        onPicked: day => dateField.date = day
    }
}
