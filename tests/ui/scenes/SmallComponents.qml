import QtQuick
import Kolvexa.Kit

Item {
    width: 420
    height: 300

    InnerCard { x: 10; y: 10; width: 120; height: 60; radius: 14; objectName: "innerCard" }
    TintedCard { x: 140; y: 10; width: 120; height: 60; radius: 14; tint: Theme.overdue; objectName: "tintedCard" }
    GlassPanel { x: 270; y: 10; width: 120; height: 60; radius: 14; objectName: "glassPanel" }

    EyebrowText { x: 10; y: 80; text: "Nächster Block"; color: Theme.accent; objectName: "eyebrow" }
    LogoTile { x: 10; y: 100; size: 34; objectName: "logo" }

    ProgressRing {
        objectName: "ringEmpty"; x: 60; y: 100; size: 40; lineWidth: 8; progress: 0
        Text { anchors.centerIn: parent; text: "0"; color: Theme.ink; font.pixelSize: 10 }
    }
    ProgressRing { objectName: "ringHalf"; x: 110; y: 100; size: 40; lineWidth: 8; progress: 0.5; color: Theme.body }
    ProgressRing { objectName: "ringOver"; x: 160; y: 100; size: 40; lineWidth: 8; progress: 1.5; color: Theme.focus }

    BlockCheckButton { objectName: "checkOpen"; x: 220; y: 108; size: 24; color: Theme.focus; label: "Erledigt" }
    BlockCheckButton { objectName: "checkBorder"; x: 254; y: 108; size: 24; color: Theme.focus; border: Theme.inkFaint; label: "Erledigt" }
    BlockCheckButton { objectName: "checkDone"; x: 288; y: 108; size: 24; color: Theme.focus; done: true; label: "Erledigt" }

    SolidStyleButton {
        objectName: "solid"; x: 10; y: 160; width: 180; height: 40; radius: 12
        text: "Jetzt starten – mit einem sehr langen Beschriftungstext"
    }
    GhostStyleButton { objectName: "ghostStyle"; x: 200; y: 160; width: 160; height: 36; radius: 12; text: "Neu planen" }
    GhostButton { objectName: "ghost"; x: 10; y: 214; text: "Hinzufügen" }

    Rectangle {
        objectName: "overdueMark"
        x: 200; y: 214; width: 60; height: 24; radius: 6
        color: Theme.overdue
        OverduePulse { objectName: "pulse"; active: true }
    }
    SymbolIcon { objectName: "symbol"; x: 280; y: 214; width: 24; height: 24; name: "lock.fill"; color: Theme.ink }
    SymbolIcon { objectName: "unknownSymbol"; x: 310; y: 214; width: 24; height: 24; name: "no.such.symbol" }
}
