pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit

// A day, as our own field (Qt 6.4 has no date picker): the day in a field that opens a month
// grid, and a one-day stepper beside it. The grid goes by keyboard too: arrows move a day or a
// week, Page Up and Page Down a month (with Shift a year), Return or Space picks, Escape closes.
// Any day of the years 1 to 9999. The field holds no day of its own: it shows `date` and
// reports each pick with `picked`.
RowLayout {
    id: field

    // An ISO day ("2026-03-02"); the empty text shows an empty field.
    property string date
    signal picked(string date)

    function pick(day: string) {
        if (day !== "" && day !== field.date)
            field.picked(day)
    }

    spacing: 6

    MonthGrid {
        id: grid
        texts: Texts.source
        date: field.date
    }

    T.AbstractButton {
        id: opener
        objectName: "dateButton"
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: Math.max(96, implicitContentWidth)
        implicitHeight: 30
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.ComboBox
        Accessible.name: grid.text
        onClicked: popup.opened ? popup.close() : popup.open()

        background: InputSurface {
            borderColor: opener.visualFocus || popup.opened ? Theme.accent : Theme.controlBorder
        }
        contentItem: Text {
            objectName: "dateText"
            leftPadding: 12
            rightPadding: 12
            verticalAlignment: Text.AlignVCenter
            text: grid.text
            font.pixelSize: 14
            color: Theme.ink
            textFormat: Text.PlainText
        }

        T.Popup {
            id: popup
            objectName: "datePopup"
            y: opener.height + 4
            padding: 12
            // A template popup takes no size of its own, and the grid is a child rather than the
            // content item: the size is given here, as the styled popups do, or the popup and
            // its surface stay empty and the form shows through between the days.
            contentWidth: keys.implicitWidth
            contentHeight: keys.implicitHeight
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                    contentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                     contentHeight + topPadding + bottomPadding)
            // Near the window's edge the popup moves in to stay whole; without margins it would
            // be cut to the window and the grid would run out of its surface.
            margins: 8
            focus: true
            closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
            // Whether the month was last used with keys; its closing then shows where the
            // keyboard went back to.
            property bool byKeys: false
            onAboutToShow: {
                grid.cursor = field.date
                byKeys = false
            }
            onOpened: keys.forceActiveFocus()
            // The keyboard goes back to the field it came from, unless a press outside gave it to
            // another control: left inside the closed month, nothing would have it, and Tab or
            // Escape would start over from the window.
            onClosed: {
                const holder = opener.Window.activeFocusItem
                let inside = holder
                while (inside && inside !== popup.background.parent)
                    inside = inside.parent
                if (!holder || inside || holder === opener.Window.contentItem)
                    opener.forceActiveFocus(byKeys ? Qt.TabFocusReason : Qt.OtherFocusReason)
            }

            background: RoundedSurface {
                radius: 12
                color: Theme.panel
                borderColor: Theme.controlBorder
                borderWidth: 1
            }
            // A child rather than the content item: the cells' ids need no deferred assignment.
            ColumnLayout {
                id: keys
                objectName: "dateGrid"
                spacing: 8
                focus: true
                Keys.onPressed: event => {
                    popup.byKeys = true
                    const big = (event.modifiers & Qt.ShiftModifier) ? 12 : 1
                    if (event.key === Qt.Key_Left)
                        grid.cursor = grid.shifted(grid.cursor, -1)
                    else if (event.key === Qt.Key_Right)
                        grid.cursor = grid.shifted(grid.cursor, 1)
                    else if (event.key === Qt.Key_Up)
                        grid.cursor = grid.shifted(grid.cursor, -7)
                    else if (event.key === Qt.Key_Down)
                        grid.cursor = grid.shifted(grid.cursor, 7)
                    else if (event.key === Qt.Key_PageUp)
                        grid.cursor = grid.shiftedMonths(grid.cursor, -big)
                    else if (event.key === Qt.Key_PageDown)
                        grid.cursor = grid.shiftedMonths(grid.cursor, big)
                    else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        field.pick(grid.cursor)
                        popup.close()
                    } else
                        return
                    event.accepted = true
                }

                RowLayout {
                    Layout.fillWidth: true

                    SymbolButtonSmall {
                        objectName: "previousMonth"
                        symbol: "chevron.left"
                        Accessible.name: Texts.L("date.previousMonth")
                        onClicked: grid.cursor = grid.shiftedMonths(grid.cursor, -1)
                    }
                    Text {
                        objectName: "monthTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: grid.title
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Theme.ink
                        textFormat: Text.PlainText
                    }
                    SymbolButtonSmall {
                        objectName: "nextMonth"
                        symbol: "chevron.right"
                        Accessible.name: Texts.L("date.nextMonth")
                        onClicked: grid.cursor = grid.shiftedMonths(grid.cursor, 1)
                    }
                }
                Grid {
                    columns: 7
                    spacing: 2

                    Repeater {
                        model: grid.weekdays

                        Text {
                            required property string modelData

                            width: 32
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData
                            font.pixelSize: 11
                            color: Theme.inkFaint
                            textFormat: Text.PlainText
                        }
                    }
                    Repeater {
                        model: grid.days

                        T.AbstractButton {
                            id: cell

                            required property var modelData

                            objectName: "day." + modelData.iso
                            width: 32
                            height: 28
                            enabled: modelData.iso !== ""
                            focusPolicy: Qt.NoFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: modelData.iso
                            Accessible.selected: modelData.chosen
                            onClicked: {
                                field.pick(modelData.iso)
                                popup.close()
                            }

                            background: Rectangle {
                                radius: 7
                                color: cell.modelData.chosen ? Theme.accent
                                     : cell.modelData.cursor ? Theme.white(0.14)
                                     : cell.hovered ? Theme.white(0.07) : "transparent"
                            }
                            contentItem: Text {
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                text: cell.modelData.day > 0 ? String(cell.modelData.day) : ""
                                font.pixelSize: 12
                                color: cell.modelData.chosen ? Theme.onLight
                                     : cell.modelData.inMonth ? Theme.ink : Theme.inkFaint
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
            }
        }
    }
    Stepper {
        objectName: "dayStepper"
        Layout.alignment: Qt.AlignVCenter
        // Every step is one day from the day shown, so the stepper keeps no value of its own
        // between steps.
        value: 0
        from: -1
        to: 1
        onModified: {
            const days = value
            value = 0
            field.pick(grid.shifted(field.date, days))
        }
    }
}
