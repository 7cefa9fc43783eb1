import QtQuick
import Kolvexa.Kit

Item {
    width: 400
    height: 300

    MouseArea {
        objectName: "behind"
        property int clicks: 0
        x: 0; y: 0; width: 200; height: 100
        onClicked: clicks += 1
    }
    MouseTracker {
        objectName: "overButton"
        x: 0; y: 0; width: 200; height: 100
    }

    Flickable {
        objectName: "list"
        x: 0; y: 120; width: 200; height: 160
        contentHeight: 1000
        clip: true
        Rectangle { width: 200; height: 1000; color: "#22283a" }
        MouseTracker { objectName: "overList"; width: 200; height: 160 }
    }
}
