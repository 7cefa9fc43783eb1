pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.CheckIn

// The check-in pane: wake and sleep time, energy, health and up to three must-dos on the left,
// the day replanned from these answers and the start button in the aside. Nothing is stored
// before the start button; leaving the pane forgets the answers.
Item {
    id: view

    // After the check-in was stored.
    signal finished

    CheckInFormModel {
        id: form
        objectName: "checkInForm"
        state: AppState
        texts: Texts.source
        onFinished: view.finished()
    }

    component TimeCard: InnerCard {
        id: timeCard

        property int minutes: 0
        signal edited(int minutes)
        property alias title: cardTitle.text
        property alias note: cardNote.text
        property alias noteColor: cardNote.color

        radius: 18
        fill: Theme.white(0.04)
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        implicitHeight: cardColumn.implicitHeight + 24

        ColumnLayout {
            id: cardColumn
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            anchors.topMargin: 12
            anchors.bottomMargin: 12
            spacing: 6

            Text {
                id: cardTitle
                font.pixelSize: 12
                color: Theme.inkDim
                textFormat: Text.PlainText
            }
            MinuteField {
                id: minuteField
                big: true
                minutes: timeCard.minutes
                onModified: timeCard.edited(minutes)
            }
            Text {
                id: cardNote
                font.pixelSize: 12
                maximumLineCount: 1
                elide: Text.ElideRight
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 32
        anchors.rightMargin: 32
        anchors.topMargin: 28
        anchors.bottomMargin: 28
        spacing: 28

        ColumnLayout {
            objectName: "checkInLeft"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            spacing: 20

            Text {
                objectName: "caption"
                text: form.caption
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.accentSoft
                textFormat: Text.PlainText
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10

                TimeCard {
                    objectName: "wokeCard"
                    title: Texts.LS("checkin.woke")
                    note: form.wokeNote
                    noteColor: form.wokeAsUsual ? Theme.inkDim : Theme.accentSoft
                    minutes: form.wokeAt
                    onEdited: minutes => form.wokeAt = minutes
                }
                TimeCard {
                    objectName: "sleepCard"
                    title: Texts.LS("checkin.sleep")
                    note: form.sleepNote
                    noteColor: Theme.inkDim
                    minutes: form.sleepAt
                    onEdited: minutes => form.sleepAt = minutes
                }
                InnerCard {
                    objectName: "energyCard"
                    radius: 18
                    fill: Theme.white(0.04)
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    implicitHeight: energyColumn.implicitHeight + 24

                    ColumnLayout {
                        id: energyColumn
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        anchors.topMargin: 12
                        anchors.bottomMargin: 12
                        spacing: 8

                        Text {
                            text: Texts.LS("checkin.energy")
                            font.pixelSize: 12
                            color: Theme.inkDim
                            textFormat: Text.PlainText
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 4

                            Repeater {
                                model: ["low", "normal", "high"]

                                T.Button {
                                    id: energyButton
                                    required property string modelData
                                    readonly property bool chosen: form.energy === modelData
                                    objectName: "energy-" + modelData
                                    text: Texts.LS("checkin.energy." + modelData)
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    implicitHeight: 30
                                    Accessible.name: text
                                    Accessible.selected: chosen
                                    contentItem: Text {
                                        text: energyButton.text
                                        font.pixelSize: 13
                                        font.bold: energyButton.chosen
                                        color: energyButton.chosen ? Theme.onLight : Theme.inkMuted
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        elide: Text.ElideRight
                                        textFormat: Text.PlainText
                                    }
                                    background: RoundedSurface {
                                        radius: 9
                                        color: energyButton.chosen ? Theme.ink : Theme.white(0.05)
                                    }
                                    onClicked: form.energy = modelData
                                }
                            }
                        }
                    }
                }
            }

            InnerCard {
                objectName: "healthCard"
                radius: 18
                fill: Theme.white(0.04)
                Layout.fillWidth: true
                implicitHeight: questions.implicitHeight + 24

                HealthQuestions {
                    id: questions
                    model: form.health
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    anchors.topMargin: 12
                    anchors.bottomMargin: 12
                }
            }

            Text {
                text: Texts.LS("checkin.headline")
                font.pixelSize: 44
                font.bold: true
                font.letterSpacing: -1.2
                lineHeight: 0.95
                color: Theme.ink
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
            Text {
                text: Texts.LS("checkin.subtitle")
                font.pixelSize: 15
                color: Theme.inkMuted
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }

            GridView {
                id: optionGrid
                objectName: "options"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 76
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                cellWidth: Math.floor((width - 4) / 2)
                cellHeight: 76
                leftMargin: 2
                topMargin: 2
                model: form.options

                delegate: T.Button {
                    id: option
                    required property string key
                    required property string title
                    required property string category
                    required property string subtitle
                    required property bool chosen
                    readonly property color tint: Theme.categoryColor(category)
                    objectName: "option-" + key
                    width: optionGrid.cellWidth - 10
                    height: 66
                    leftPadding: 16
                    rightPadding: 16
                    Accessible.name: title
                    Accessible.selected: chosen
                    onClicked: form.toggle(key)

                    contentItem: RowLayout {
                        spacing: 12
                        Rectangle {
                            width: 10
                            height: 10
                            radius: 5
                            color: option.tint
                        }
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            Text {
                                text: option.title
                                font.pixelSize: 15
                                font.bold: true
                                color: Theme.ink
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                            }
                            Text {
                                text: option.subtitle
                                font.pixelSize: 12
                                color: Theme.inkDim
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                            }
                        }
                        SymbolIcon {
                            visible: option.chosen
                            name: "lock"
                            color: Theme.accentSoft
                            Layout.preferredWidth: 14
                            Layout.preferredHeight: 14
                        }
                    }
                    background: RoundedSurface {
                        radius: 18
                        color: option.chosen ? Qt.rgba(option.tint.r, option.tint.g, option.tint.b, 0.16)
                                             : Theme.white(0.04)
                        borderColor: option.chosen ? Qt.rgba(option.tint.r, option.tint.g, option.tint.b, 0.67)
                                                   : Theme.white(0.09)
                        borderWidth: option.chosen ? 1.5 : 1
                    }
                }
            }

            Text {
                objectName: "countLine"
                text: form.countText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: form.countFull ? Theme.okText : Theme.accentSoft
                textFormat: Text.PlainText
            }
        }

        GlassPanel {
            objectName: "checkInAside"
            radius: 28
            Layout.preferredWidth: 430
            Layout.fillHeight: true

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 24
                spacing: 12

                EyebrowText {
                    text: form.previewEyebrow
                    color: Theme.inkDim
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "overview"
                    text: form.overview
                    font.pixelSize: 13
                    color: Theme.inkMuted
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                }
                RoundedSurface {
                    objectName: "skippedLabel"
                    visible: form.skipped.length > 0
                    radius: 14
                    color: Qt.rgba(Theme.pause.r, Theme.pause.g, Theme.pause.b, 0.14)
                    Layout.fillWidth: true
                    implicitHeight: skippedRow.implicitHeight + 18

                    RowLayout {
                        id: skippedRow
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 8
                        SymbolIcon {
                            name: "cross.case"
                            color: Theme.inkSoft
                            Layout.preferredWidth: 14
                            Layout.preferredHeight: 14
                        }
                        Text {
                            objectName: "skippedText"
                            text: form.skipped
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: Theme.inkSoft
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                        }
                    }
                }
                ListView {
                    objectName: "previewRows"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 6
                    boundsBehavior: Flickable.StopAtBounds
                    model: form.rows

                    delegate: RoundedSurface {
                        id: row
                        required property string key
                        required property string time
                        required property string title
                        required property string category
                        required property bool must
                        objectName: "row-" + key
                        width: ListView.view.width
                        implicitHeight: rowLine.implicitHeight + 18
                        radius: 14
                        color: must ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.1) : Theme.white(0.03)
                        borderColor: must ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.33)
                                          : Theme.white(0.06)
                        borderWidth: 1

                        RowLayout {
                            id: rowLine
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12
                            spacing: 12
                            Text {
                                text: row.time
                                font.pixelSize: 13
                                color: Theme.inkDim
                                textFormat: Text.PlainText
                                Layout.preferredWidth: 46
                            }
                            Rectangle {
                                width: 8
                                height: 8
                                radius: 4
                                color: Theme.categoryColor(row.category)
                            }
                            Text {
                                text: row.title
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                color: Theme.ink
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                            }
                            Text {
                                visible: row.must
                                text: Texts.LS("checkin.must")
                                font.pixelSize: 11
                                font.bold: true
                                color: Theme.accentSoft
                                textFormat: Text.PlainText
                                Layout.leftMargin: 4
                            }
                        }
                    }
                }
                SolidStyleButton {
                    objectName: "startButton"
                    text: Texts.LS("checkin.start")
                    radius: 16
                    implicitHeight: 54
                    Layout.fillWidth: true
                    onClicked: form.submit()
                }
            }
        }
    }
}
