pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Screens

// The end of the work day on every display: the time, what the evening means, the applications
// locked tonight, the agents still writing a hand-off, the rest of the evening's plan, and the
// joker sheet with a reason field, the joker (or emergency) button and the close button. No
// countdown; Escape does nothing. The content is gathered again while the screen is up.
DesignCanvas {
    id: screen

    property FeierabendModel screenModel

    readonly property color bg: "#1A100C"
    readonly property color ink: "#FBF3EE"
    readonly property color soft: "#E8D6CB"
    readonly property color peach: "#FFD9BF"
    readonly property color amber: "#FFB067"
    readonly property color sage: "#A6EBCB"
    readonly property color sheet: "#231713"

    objectName: "feierabendScreen"
    color: bg
    focus: true

    component Caption: Text {
        font.pixelSize: 12
        font.bold: true
        font.letterSpacing: 1.2
        font.capitalization: Font.AllUppercase
        color: screen.peach
        textFormat: Text.PlainText
    }

    // The glows breathe over nine seconds on the shared slow clock, and stand still under reduce motion.
    Oscillator {
        id: breath
        running: !Motion.reduceMotion && screen.visible
        period: 9000
    }

    // Painted 128 points across and scaled up to the glow's size.
    GlowSpot {
        width: 128
        height: 128
        color: Qt.rgba(1, 0.541, 0.239, 0.35)
        core: 270 / 630
        x: 720 - 90 - 64
        y: 450 - 440 - 64
        scale: 1260 / 128 * (1 + 0.08 * breath.value)
    }

    // Painted 128 points across and scaled up to the glow's size.
    GlowSpot {
        width: 128
        height: 128
        color: Qt.rgba(0.949, 0.541, 0.698, 0.22)
        core: 180 / 520
        x: 720 - 570 - 64
        y: 450 + 400 - 64
        scale: 1040 / 128 * (1 - 0.06 * breath.value)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 72
        anchors.rightMargin: 72
        anchors.topMargin: 52
        anchors.bottomMargin: 52
        spacing: 56

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            spacing: 22

            RowLayout {
                spacing: 14

                Text {
                    text: screen.screenModel ? screen.screenModel.time : ""
                    font.pixelSize: 28
                    font.weight: Font.DemiBold
                    color: screen.peach
                    textFormat: Text.PlainText
                }

                Rectangle {
                    implicitWidth: 28
                    implicitHeight: 2
                    radius: 1
                    color: Qt.rgba(screen.peach.r, screen.peach.g, screen.peach.b, 0.35)
                }

                Text {
                    text: Texts.LE("engines.pill.feierabend")
                    font.pixelSize: 13
                    font.bold: true
                    font.letterSpacing: 1.4
                    font.capitalization: Font.AllUppercase
                    color: screen.peach
                    textFormat: Text.PlainText
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 14

                Text {
                    Layout.fillWidth: true
                    text: Texts.LE("engines.feierabend.title")
                    font.pixelSize: 56
                    font.bold: true
                    font.letterSpacing: -1.6
                    wrapMode: Text.Wrap
                    color: screen.ink
                    textFormat: Text.PlainText
                }

                Text {
                    Layout.maximumWidth: 680
                    Layout.fillWidth: true
                    text: Texts.LE("engines.feierabend.sub")
                    font.pixelSize: 20
                    wrapMode: Text.Wrap
                    color: screen.soft
                    textFormat: Text.PlainText
                }
            }

            ColumnLayout {
                objectName: "lockedTools"
                visible: !!screen.screenModel && screen.screenModel.apps.length > 0
                Layout.fillWidth: true
                spacing: 12

                Caption {
                    text: Texts.LE("engines.feierabend.locked")
                }

                GridLayout {
                    Layout.fillWidth: true
                    columns: Math.max(1, Math.floor((width + 8) / (158 + 8)))
                    columnSpacing: 8
                    rowSpacing: 8

                    Repeater {
                        objectName: "toolChips"
                        model: screen.screenModel ? screen.screenModel.apps : []

                        ToolChip {
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.minimumWidth: 158
                            name: modelData.name
                            appId: modelData.appId
                            running: modelData.running
                            ink: screen.ink
                            amber: screen.amber
                        }
                    }
                }
            }

            Item {
                Layout.fillHeight: true
            }

            // The saved hand-offs: none are listed yet, only the agents still writing one.
            RoundedSurface {
                objectName: "savedSection"
                Layout.fillWidth: true
                implicitHeight: Math.max(124, saved.implicitHeight + 36)
                radius: 24
                color: Qt.rgba(1, 1, 1, 0.05)
                borderColor: Qt.rgba(1, 1, 1, 0.12)
                borderWidth: 1

                ColumnLayout {
                    id: saved
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 22
                    anchors.topMargin: 18
                    spacing: 16

                    RowLayout {
                        spacing: 14

                        RoundedSurface {
                            implicitWidth: 40
                            implicitHeight: 40
                            radius: 13
                            color: Qt.rgba(1, 1, 1, 0.12)
                        }

                        ColumnLayout {
                            spacing: 3

                            Text {
                                text: Texts.LE("engines.feierabend.saved.emptyTitle")
                                font.pixelSize: 19
                                font.bold: true
                                color: screen.ink
                                textFormat: Text.PlainText
                            }

                            Text {
                                text: Texts.LE("engines.feierabend.saved.empty")
                                font.pixelSize: 14
                                wrapMode: Text.Wrap
                                color: screen.soft
                                textFormat: Text.PlainText
                            }
                        }
                    }

                    RowLayout {
                        objectName: "writingNote"
                        visible: !!screen.screenModel && screen.screenModel.writing > 0
                        spacing: 8

                        Rectangle {
                            implicitWidth: 7
                            implicitHeight: 7
                            radius: 3.5
                            color: screen.amber

                            OverduePulse {
                                active: true
                            }
                        }

                        Text {
                            text: screen.screenModel ? Texts.LE("engines.feierabend.saved.writing %lld", [screen.screenModel.writing]) : ""
                            font.pixelSize: 13
                            color: screen.soft
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.preferredWidth: 480
            Layout.maximumWidth: 480
            Layout.fillHeight: true
            spacing: 20

            RoundedSurface {
                objectName: "eveningCard"
                Layout.fillWidth: true
                implicitHeight: evening.implicitHeight + 40
                radius: 24
                color: Qt.rgba(1, 1, 1, 0.05)
                borderColor: Qt.rgba(1, 1, 1, 0.12)
                borderWidth: 1

                ColumnLayout {
                    id: evening
                    anchors.fill: parent
                    anchors.leftMargin: 22
                    anchors.rightMargin: 22
                    anchors.topMargin: 20
                    anchors.bottomMargin: 20
                    spacing: 12

                    Caption {
                        text: Texts.LE("engines.feierabend.evening")
                    }

                    Text {
                        visible: !!screen.screenModel && screen.screenModel.evening.length === 0
                        text: Texts.LE("engines.feierabend.eveningFree")
                        font.pixelSize: 15
                        color: screen.soft
                        textFormat: Text.PlainText
                    }

                    Repeater {
                        model: screen.screenModel ? screen.screenModel.evening : []

                        RowLayout {
                            id: eveningRow
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 14

                            Text {
                                Layout.preferredWidth: 56
                                text: eveningRow.modelData.time
                                font.pixelSize: 16
                                color: screen.soft
                                textFormat: Text.PlainText
                            }

                            Rectangle {
                                implicitWidth: 8
                                implicitHeight: 8
                                radius: 4
                                color: EnginesTheme.accent(eveningRow.modelData.category)
                            }

                            Text {
                                Layout.fillWidth: true
                                text: eveningRow.modelData.title
                                font.pixelSize: 16
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: screen.ink
                                textFormat: Text.PlainText
                            }
                        }
                    }

                    Text {
                        visible: text !== ""
                        text: screen.screenModel ? screen.screenModel.doneLine : ""
                        font.pixelSize: 14
                        color: screen.soft
                        textFormat: Text.PlainText
                    }
                }
            }

            Item {
                Layout.fillHeight: true
            }

            RoundedSurface {
                objectName: "jokerSheet"
                Layout.fillWidth: true
                implicitHeight: sheetColumn.implicitHeight + 48
                radius: 28
                color: Qt.rgba(0x23 / 255, 0x17 / 255, 0x13 / 255, 0.92)
                borderColor: Qt.rgba(1, 1, 1, 0.14)
                borderWidth: 1

                ColumnLayout {
                    id: sheetColumn
                    anchors.fill: parent
                    anchors.margins: 24
                    spacing: 16

                    RowLayout {
                        Layout.fillWidth: true

                        Text {
                            text: Texts.LE("engines.feierabend.sheetTitle")
                            font.pixelSize: 16
                            font.bold: true
                            color: screen.ink
                            textFormat: Text.PlainText
                        }

                        Item {
                            Layout.fillWidth: true
                        }

                        Row {
                            objectName: "jokerDots"
                            spacing: 6
                            Accessible.name: screen.screenModel ? screen.screenModel.jokersLeft : ""

                            Repeater {
                                model: screen.screenModel ? Math.max(0, screen.screenModel.jokersTotal) : 0

                                Rectangle {
                                    required property int index
                                    readonly property bool available: !!screen.screenModel && index < screen.screenModel.jokersRemaining
                                    width: 14
                                    height: 14
                                    radius: 7
                                    color: available ? screen.amber : "transparent"
                                    border.width: available ? 0 : 1.5
                                    border.color: Qt.rgba(1, 1, 1, 0.25)
                                }
                            }
                        }
                    }

                    Text {
                        objectName: "jokerInfo"
                        Layout.fillWidth: true
                        text: screen.screenModel ? screen.screenModel.jokerInfo : ""
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        color: screen.soft
                        textFormat: Text.PlainText
                    }

                    Caption {
                        text: Texts.LE("engines.feierabend.why")
                    }

                    RoundedSurface {
                        Layout.fillWidth: true
                        implicitHeight: 3 * 19 + 24
                        radius: 16
                        color: Qt.rgba(0, 0, 0, 0.25)
                        borderColor: Qt.rgba(1, 1, 1, 0.18)
                        borderWidth: 1

                        TextArea {
                            id: reasonField
                            objectName: "reasonField"
                            anchors.fill: parent
                            leftPadding: 14
                            rightPadding: 14
                            topPadding: 12
                            bottomPadding: 12
                            background: null
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            font.pixelSize: 14
                            color: screen.ink
                            placeholderText: Texts.LE("engines.feierabend.placeholder")
                            placeholderTextColor: Qt.rgba(screen.soft.r, screen.soft.g, screen.soft.b, 0.5)
                            text: screen.screenModel ? screen.screenModel.reason : ""
                            onTextChanged: {
                                if (screen.screenModel && screen.screenModel.reason !== text)
                                    screen.screenModel.reason = text
                            }
                        }
                    }

                    Text {
                        objectName: "rejectedLine"
                        visible: !!screen.screenModel && screen.screenModel.rejected
                        text: Texts.LE("engines.feierabend.rejected")
                        font.pixelSize: 13
                        color: "#FFB4A3"
                        textFormat: Text.PlainText
                    }

                    JokerButton {
                        objectName: "jokerButton"
                        Layout.fillWidth: true
                        readonly property bool none: !!screen.screenModel && screen.screenModel.jokersRemaining < 1
                        tone: none ? "#FF6B4A" : screen.amber
                        enabled: !!screen.screenModel && screen.screenModel.canAsk
                        text: none ? Texts.LE("engines.feierabend.emergency") : Texts.LE("engines.feierabend.useJoker")
                        onClicked: none ? screen.screenModel.emergency() : screen.screenModel.joker()
                    }

                    PillButton {
                        objectName: "closeButton"
                        Layout.fillWidth: true
                        kind: "primary"
                        fill: screen.ink
                        labelColor: screen.bg
                        implicitHeight: 52
                        radius: 14
                        text: Texts.LE("engines.feierabend.close")
                        onClicked: screen.screenModel.closeScreen()
                    }
                }
            }
        }
    }
}
