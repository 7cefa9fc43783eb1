import QtQuick
import Kolvexa.Day

// The replan note line sized as the hero sizes it beside its chips: as wide as it would like,
// at most as wide as the room.
Item {
    id: root

    property real room: 720

    width: 760
    height: 120

    ReplanNoteLine {
        objectName: "noteLine"
        x: 10
        y: 10
        width: Math.min(implicitWidth, root.room)
        noteShown: true
        noteText: "2 Aufgaben eingeplant, 5 Aufgaben auf morgen, 3 Überschneidungen aufgelöst"
        fallbackText: "1 von 3 erledigt"
    }
}
