pragma ComponentBehavior: Bound
import QtQuick
import Kolvexa.Kit
import Kolvexa.Review
import Kolvexa.Handoffs

// Back from a break: the open hand-offs written around it, one picked (a chip each when there
// are several), where its agent stood and what comes next, and the two ways on: carry on in a
// terminal, or open the document.
Item {
    id: view
    required property HandoffResumeModel model
    signal closeRequested()

    readonly property var rows: view.model.handoffs
    readonly property var current: view.model.selectedIndex >= 0 ? view.rows[view.model.selectedIndex] : null

    implicitWidth: 520
    implicitHeight: card.implicitHeight

    HandoffCard {
        id: card
        width: view.width

        HandoffEyebrow {
            text: view.model.eyebrow
            color: HandoffPalette.green
        }
        HandoffHeading {
            text: Texts.lookup("Handoffs", "handoffs.resume.title")
        }

        Flickable {
            objectName: "handoffResumePicker"
            visible: view.rows.length >= 2
            width: parent.width
            height: 30
            contentWidth: chips.width
            contentHeight: 30
            clip: true
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds

            Row {
                id: chips
                spacing: 8

                Repeater {
                    model: view.rows
                    delegate: Rectangle {
                        id: chip
                        required property var modelData
                        objectName: "handoffResumeChip"
                        width: Math.min(label.implicitWidth, 200) + 2 * 12
                        height: 30
                        radius: 15
                        color: HandoffPalette.white(chip.modelData.selected ? 0.16 : 0.06)
                        border.width: 1
                        border.color: HandoffPalette.white(chip.modelData.selected ? 0.30 : 0.12)
                        Accessible.role: Accessible.Button
                        Accessible.name: chip.modelData.chip
                        Accessible.selected: chip.modelData.selected
                        Accessible.onPressAction: view.model.select(chip.modelData.path)

                        Text {
                            id: label
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, 200)
                            text: chip.modelData.chip
                            textFormat: Text.PlainText
                            color: HandoffPalette.text
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                        TapHandler {
                            onTapped: view.model.select(chip.modelData.path)
                        }
                    }
                }
            }
        }

        Text {
            objectName: "handoffResumeEmpty"
            width: parent.width
            visible: view.current === null
            text: Texts.lookup("Handoffs", "handoffs.resume.empty")
            color: HandoffPalette.secondary
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }

        HandoffTile {
            visible: view.current !== null
            width: parent.width

            Item {
                width: parent.width
                height: Math.max(badge.height, titles.implicitHeight)

                HandoffBadge {
                    id: badge
                    anchors.verticalCenter: parent.verticalCenter
                }
                Column {
                    id: titles
                    anchors.left: badge.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        objectName: "handoffResumeTitle"
                        width: parent.width
                        text: view.current ? view.current.title : ""
                        textFormat: Text.PlainText
                        color: HandoffPalette.text
                        font.pixelSize: 15
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "handoffResumeMeta"
                        width: parent.width
                        text: view.current ? view.current.meta : ""
                        textFormat: Text.PlainText
                        color: HandoffPalette.secondary
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }
                }
            }
            HandoffSection {
                objectName: "handoffResumeStand"
                visible: view.current !== null && view.current.stand !== ""
                title: Texts.lookup("Handoffs", "handoffs.resume.stand")
                entries: view.current ? [view.current.stand] : []
            }
            HandoffSection {
                objectName: "handoffResumeNext"
                visible: view.current !== null && view.current.nextSteps.length > 0
                title: Texts.lookup("Handoffs", "handoffs.resume.next")
                entries: view.current ? view.current.nextSteps : []
            }
        }

        Row {
            visible: view.current !== null
            width: parent.width
            spacing: 10

            Rectangle {
                objectName: "handoffResumeContinue"
                // The continue button gets the larger share of the row.
                width: Math.round((parent.width - 10) * 0.58)
                height: 52
                radius: 15
                color: HandoffPalette.text
                Accessible.role: Accessible.Button
                Accessible.name: continueLabel.text
                Accessible.onPressAction: view.model.continueSelected()

                Text {
                    id: continueLabel
                    anchors.centerIn: parent
                    width: parent.width - 24
                    horizontalAlignment: Text.AlignHCenter
                    text: Texts.lookup("Handoffs", "handoffs.resume.continue")
                    color: HandoffPalette.ink
                    font.pixelSize: 15
                    font.bold: true
                    elide: Text.ElideRight
                }
                TapHandler {
                    onTapped: view.model.continueSelected()
                }
            }
            Rectangle {
                objectName: "handoffResumeOpen"
                width: parent.width - 10 - Math.round((parent.width - 10) * 0.58)
                height: 52
                radius: 15
                color: HandoffPalette.white(0.07)
                border.width: 1
                border.color: HandoffPalette.white(0.18)
                Accessible.role: Accessible.Button
                Accessible.name: openLabel.text
                Accessible.onPressAction: view.model.openSelected()

                Text {
                    id: openLabel
                    anchors.centerIn: parent
                    width: parent.width - 24
                    horizontalAlignment: Text.AlignHCenter
                    text: Texts.lookup("Handoffs", "handoffs.resume.open")
                    color: HandoffPalette.text
                    font.pixelSize: 15
                    elide: Text.ElideRight
                }
                TapHandler {
                    onTapped: view.model.openSelected()
                }
            }
        }
    }

    FloatingCardClose {
        objectName: "cardClose"
        onClicked: view.closeRequested()
    }
}
