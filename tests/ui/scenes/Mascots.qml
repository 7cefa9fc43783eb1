import QtQuick
import Kolvexa.Kit

Item {
    width: 900
    height: 260
    property var poses: ["morgen", "checkin", "arbeit", "feierabend", "abend", "nacht", "krank", "ziel", "winkt"]

    Row {
        x: 8; y: 8; spacing: 4
        Repeater {
            model: poses
            MascotImage { objectName: "free-" + modelData; pose: modelData; size: 96; framed: false }
        }
    }
    Row {
        x: 8; y: 110; spacing: 4
        Repeater {
            model: poses
            MascotImage { objectName: "framed-" + modelData; pose: modelData; size: 96; framed: true }
        }
    }
    MascotImage { objectName: "missing"; x: 8; y: 210; pose: "gibtsnicht"; size: 40 }
    MascotImage { objectName: "still"; x: 60; y: 210; pose: "winkt"; size: 40; alive: false }
    MascotImage { objectName: "swelling"; x: 200; y: 214; pose: "arbeit"; size: 40; framed: true; alive: false }
    Item {
        x: 300; y: 214; width: 40; height: 40; scale: 1.5
        MascotImage { objectName: "swelling-scaled"; pose: "arbeit"; size: 40; framed: true; alive: false }
    }
}
