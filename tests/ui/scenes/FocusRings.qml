import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// The form buttons one after another, so that Tab walks through them.
Item {
    width: 420
    height: 80

    RowLayout {
        x: 12
        y: 20
        spacing: 16

        GhostStyleButton {
            objectName: "ghost"
            text: "Abbrechen"
        }
        SolidStyleButton {
            objectName: "solid"
            text: "Sichern"
        }
        AccentStyleButton {
            objectName: "accent"
            text: "Merken"
        }
    }
}
