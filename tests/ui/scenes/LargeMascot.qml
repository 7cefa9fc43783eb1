import QtQuick
import Kolvexa.Kit

// The ritual's mascot: framed, 250 points, on a screen laid out at 1.2 times its design.
Item {
    width: 340
    height: 340

    Item {
        x: 10; y: 20; width: 250; height: 250; scale: 1.2; transformOrigin: Item.TopLeft
        MascotImage { objectName: "large"; pose: "checkin"; size: 250; framed: true; alive: false }
    }
}
