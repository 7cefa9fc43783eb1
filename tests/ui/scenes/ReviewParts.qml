import QtQuick
import Kolvexa.Review

Item {
    width: 360
    height: 240

    ReviewSection {
        objectName: "section"
        width: 300
        height: 200
        spacing: 8

        BulletRow {
            objectName: "bullet"
            text: "Drei Tage Sport diese Woche"
            size: 14
        }
    }

    Rectangle {
        objectName: "card"
        x: 200
        y: 20
        width: 140
        height: 90
        color: "#15171F"
        property int closes: 0

        FloatingCardClose {
            objectName: "close"
            onClicked: parent.closes += 1
        }
    }
}
