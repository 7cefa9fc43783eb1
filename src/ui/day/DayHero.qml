import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Day

// The first card of the day: the date, the replan button, the day's summary (or for a moment
// the note of the last replan), a chip when planned items overlap and the planned hours per
// category.
InnerCard {
    id: hero

    required property DayViewModel dayModel

    radius: 22
    fill: Theme.white(0.03)
    implicitHeight: column.implicitHeight + 40

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        anchors.topMargin: 20
        anchors.bottomMargin: 20
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Text {
                objectName: "heroDate"
                Layout.fillWidth: true
                text: hero.dayModel.dateText
                font.pixelSize: 32
                font.bold: true
                font.letterSpacing: -0.6
                color: Theme.ink
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }

            GhostStyleButton {
                id: replanButton
                objectName: "replanButton"
                Layout.preferredHeight: 36
                Layout.preferredWidth: implicitWidth
                Layout.minimumWidth: implicitWidth
                radius: 12
                fontSize: 13
                fontWeight: Font.DemiBold
                text: Texts.L("day.replan")
                PlainToolTip {
                    visible: replanButton.hovered
                    text: Texts.L("day.replan.help")
                }
                contentItem: RowLayout {
                    spacing: 8
                    SymbolIcon {
                        Layout.preferredWidth: 13
                        Layout.preferredHeight: 13
                        name: "arrow.triangle.2.circlepath"
                        color: Theme.ink
                    }
                    Text {
                        text: replanButton.text
                        font: replanButton.font
                        color: Theme.ink
                        textFormat: Text.PlainText
                    }
                }
                onClicked: hero.dayModel.replan()
            }
        }

        // While the state file is kept as it was found, nothing of today is saved: the user must
        // know, and where the file is.
        Text {
            objectName: "keptFileLine"
            Layout.fillWidth: true
            visible: text !== ""
            text: hero.dayModel.keptFileText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Theme.alertText
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }

        // The subtitle and the chips side by side when they fit, the chips below otherwise.
        Item {
            id: summary

            // The chips on one line, whether or not they are laid out that way now.
            readonly property real chipsWidth: {
                let total = 0
                let shown = 0
                for (let i = 0; i < chips.children.length; ++i) {
                    const chip = chips.children[i]
                    if (chip.visible && chip.width > 0) {
                        total += chip.width
                        shown += 1
                    }
                }
                return total + Math.max(0, shown - 1) * chips.spacing
            }
            readonly property bool sideBySide: subtitle.implicitWidth + 16 + 8 + chipsWidth <= width

            Layout.fillWidth: true
            implicitHeight: sideBySide ? Math.max(subtitle.implicitHeight, chips.height)
                                       : subtitle.implicitHeight + 14 + chips.height

            ReplanNoteLine {
                id: subtitle
                objectName: "heroSubtitle"
                width: summary.sideBySide ? Math.min(implicitWidth, summary.width) : summary.width
                y: summary.sideBySide ? (summary.height - height) / 2 : 0
                noteShown: hero.dayModel.noteShown
                noteText: hero.dayModel.noteText
                fallbackText: hero.dayModel.subtitle
            }

            // Below the subtitle the chips wrap rather than being cut.
            Flow {
                id: chips
                objectName: "heroChips"
                width: summary.sideBySide ? summary.chipsWidth + 1 : summary.width
                x: summary.sideBySide ? summary.width - width : 0
                y: summary.sideBySide ? (summary.height - height) / 2 : subtitle.height + 14
                spacing: 6

                RoundedSurface {
                    objectName: "conflictChip"
                    visible: hero.dayModel.conflictCount > 0
                    width: conflictRow.implicitWidth + 24
                    height: 32
                    radius: 16
                    color: Qt.rgba(Theme.overdue.r, Theme.overdue.g, Theme.overdue.b, 0.16)
                    borderColor: Qt.rgba(Theme.overdue.r, Theme.overdue.g, Theme.overdue.b, 0.4)
                    borderWidth: 1
                    PlainToolTip {
                        visible: conflictHover.hovered
                        text: Texts.L("conflict.help")
                    }

                    HoverHandler { id: conflictHover }

                    Row {
                        id: conflictRow
                        anchors.centerIn: parent
                        spacing: 6
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 11
                            height: 11
                            name: "exclamationmark.triangle.fill"
                            color: Theme.alertText
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: hero.dayModel.conflictText
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: Theme.alertText
                            textFormat: Text.PlainText
                        }
                    }
                }

                Repeater {
                    model: hero.dayModel.categories

                    RoundedSurface {
                        id: chip
                        required property string key
                        required property string text
                        readonly property color tint: Theme.categoryColor(key)

                        objectName: "categoryChip-" + key
                        width: chipRow.implicitWidth + 24
                        height: 32
                        radius: 16
                        color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)

                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 7
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 7
                                height: 7
                                radius: 3.5
                                color: chip.tint
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.text
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: Theme.ink
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
            }
        }
    }
}
