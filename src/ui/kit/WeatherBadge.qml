import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolvexa.Kit

// The weather of the wide sidebar's header: glyph, temperature and condition, dimmed when the
// report is old. Hovering shows the day's details below it and a click keeps them open; a
// dismissal from outside (a click elsewhere, Escape) closes them and clears every reason to show
// them. Without a report to show it takes no space.
Item {
    id: badge

    property bool hovering: false
    property bool clicked: false
    readonly property bool detailsWanted: weather.shown && (hovering || clicked || weather.detailsPinned)
    // Open for more than a hover: Escape must reach the popover, wherever the keyboard was.
    readonly property bool detailsHeld: weather.shown && (clicked || weather.detailsPinned)

    // The window that holds the badge should take the keyboard (the sidebar leaves it to the
    // user's work until asked).
    signal keyboardWanted()

    onDetailsHeldChanged: {
        if (detailsHeld)
            keyboardWanted()
    }

    objectName: "weatherBadge"
    visible: weather.shown
    implicitWidth: weather.shown ? row.implicitWidth : 0
    implicitHeight: weather.shown ? row.implicitHeight : 0
    Accessible.role: Accessible.Button
    Accessible.name: weather.accessibleName

    WeatherBadgeModel {
        id: weather

        objectName: "weatherBadgeModel"
        state: AppState
        texts: Texts.source
    }

    RowLayout {
        id: row

        anchors.fill: parent
        spacing: 4
        opacity: weather.stale ? 0.5 : 1

        WeatherGlyph {
            objectName: "weatherBadgeGlyph"
            condition: weather.condition
            isDay: weather.isDay
            size: 20
        }
        Text {
            objectName: "weatherBadgeTemperature"
            text: weather.temperature
            color: Theme.ink
            font.pixelSize: 12
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
        }
        Text {
            text: weather.label
            color: Theme.inkDim
            font.pixelSize: 11
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }

    HoverHandler {
        onHoveredChanged: badge.hovering = hovered
    }
    TapHandler {
        onTapped: badge.clicked = !badge.clicked
    }

    // qmllint disable unqualified
    Loader {
        active: badge.detailsWanted
        sourceComponent: Popup {
            objectName: "weatherDetailsPopover"
            parent: badge
            x: badge.width - width
            y: badge.height + 6
            margins: 6
            // Escape reaches a popup that has the focus.
            focus: true
            padding: 14
            // The details' width: the popover's own implicit width would follow their layout's
            // narrowest fit and crowd the hours together.
            contentWidth: 240
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
            background: RoundedSurface {
                radius: 12
                color: Theme.panel
                borderColor: Theme.border
                borderWidth: 1
            }
            contentItem: WeatherDetails {
                model: weather
            }
            // Closed while still wanted: the user dismissed it from outside.
            onClosed: {
                if (!badge.detailsWanted)
                    return
                badge.hovering = false
                badge.clicked = false
                weather.detailsPinned = false
            }
            Component.onCompleted: open()
        }
    }
    // qmllint enable unqualified
}
