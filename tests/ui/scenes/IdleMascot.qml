import QtQuick
import Kolvexa.Kit

Item {
    width: 300
    height: 200

    MascotImage { objectName: "mascot"; x: 20; y: 20; pose: "arbeit"; size: 124 }
    Rectangle {
        objectName: "overdueMark"
        x: 170; y: 60; width: 80; height: 24; radius: 6
        color: Theme.overdue
        OverduePulse { objectName: "pulse"; active: true }
    }
}
