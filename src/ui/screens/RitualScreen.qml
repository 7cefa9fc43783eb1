import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Screens

// The check-out at the end of the work day and the morning check-in: a dimmed backdrop and a
// warm card with the mascot, the time, the texts, an optional praise and the buttons. Backdrop
// and card fade in together; the card also grows from 96 % unless motion is reduced.
Item {
    id: screen

    property RitualModel screenModel
    property bool appeared: false

    readonly property color ink: "#FBF3EE"
    readonly property color soft: "#E8D6CB"
    readonly property color highlight: screenModel && screenModel.checkIn ? Theme.accent : "#FFD9BF"

    objectName: "ritualScreen"
    focus: true
    Component.onCompleted: appeared = true

    // No live blur: over a compositor a translucent dimming, else an opaque dark fill.
    Rectangle {
        anchors.fill: parent
        color: screen.screenModel && screen.screenModel.translucent ? Qt.rgba(0.05, 0.03, 0.02, 0.62) : "#140C09"
        opacity: screen.appeared ? 1 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: Motion.reduceMotion ? 350 : 800
                easing.type: Easing.OutCubic
            }
        }
    }

    DesignCanvas {
        anchors.fill: parent
        color: "transparent"

        RoundedSurface {
            id: card
            objectName: "ritualCard"
            anchors.centerIn: parent
            width: 1000
            height: row.implicitHeight + 96
            radius: 36
            color: Qt.rgba(0x1A / 255, 0x10 / 255, 0x0C / 255, 0.78)
            borderColor: Qt.rgba(1, 1, 1, 0.12)
            borderWidth: 1
            opacity: screen.appeared ? 1 : 0
            scale: screen.appeared || Motion.reduceMotion ? 1 : 0.96

            Behavior on opacity {
                NumberAnimation {
                    duration: Motion.reduceMotion ? 350 : 800
                    easing.type: Easing.OutCubic
                }
            }
            Behavior on scale {
                NumberAnimation {
                    duration: 800
                    easing.type: Easing.OutCubic
                }
            }

            RowLayout {
                id: row
                anchors.fill: parent
                anchors.margins: 48
                spacing: 40

                MascotImage {
                    objectName: "ritualMascot"
                    pose: screen.screenModel ? screen.screenModel.mascot : "feierabend"
                    size: 250
                    framed: true
                    alive: true
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 30

                    RowLayout {
                        spacing: 14

                        Text {
                            objectName: "ritualTime"
                            text: screen.screenModel ? screen.screenModel.time : ""
                            font.pixelSize: 22
                            font.weight: Font.DemiBold
                            color: screen.highlight
                            textFormat: Text.PlainText
                        }

                        Rectangle {
                            implicitWidth: 24
                            implicitHeight: 2
                            radius: 1
                            color: Qt.rgba(screen.highlight.r, screen.highlight.g, screen.highlight.b, 0.35)
                        }

                        Text {
                            text: screen.screenModel ? screen.screenModel.eyebrow : ""
                            font.pixelSize: 13
                            font.bold: true
                            font.letterSpacing: 1.4
                            font.capitalization: Font.AllUppercase
                            color: screen.highlight
                            textFormat: Text.PlainText
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 14

                        Text {
                            objectName: "ritualTitle"
                            Layout.fillWidth: true
                            text: screen.screenModel ? screen.screenModel.title : ""
                            font.pixelSize: 50
                            font.bold: true
                            font.letterSpacing: -1.4
                            wrapMode: Text.Wrap
                            color: screen.ink
                            textFormat: Text.PlainText
                        }

                        Text {
                            Layout.fillWidth: true
                            text: screen.screenModel ? screen.screenModel.sub : ""
                            font.pixelSize: 20
                            wrapMode: Text.Wrap
                            color: screen.soft
                            textFormat: Text.PlainText
                        }
                    }

                    RoundedSurface {
                        objectName: "praiseBadge"
                        visible: !!screen.screenModel && screen.screenModel.praiseLine !== ""
                        Layout.fillWidth: true
                        implicitHeight: praise.implicitHeight + 24
                        radius: 14
                        color: Qt.rgba(screen.highlight.r, screen.highlight.g, screen.highlight.b, 0.12)
                        Accessible.name: praiseText.text

                        RowLayout {
                            id: praise
                            anchors.fill: parent
                            anchors.leftMargin: 18
                            anchors.rightMargin: 18
                            spacing: 10

                            SymbolIcon {
                                name: "star.fill"
                                color: screen.highlight
                                implicitWidth: 15
                                implicitHeight: 15
                            }

                            Text {
                                id: praiseText
                                Layout.fillWidth: true
                                text: screen.screenModel ? screen.screenModel.praiseLine : ""
                                font.pixelSize: 19
                                font.weight: Font.Medium
                                wrapMode: Text.Wrap
                                color: screen.ink
                                textFormat: Text.PlainText
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12

                        PillButton {
                            objectName: "ritualPrimary"
                            kind: "primary"
                            fill: screen.highlight
                            labelColor: "#1A100C"
                            implicitHeight: 54
                            radius: 15
                            text: screen.screenModel ? screen.screenModel.primaryLabel : ""
                            onClicked: screen.screenModel.primary()
                        }

                        PillButton {
                            objectName: "ritualSecondary"
                            visible: text !== ""
                            implicitHeight: 54
                            radius: 15
                            text: screen.screenModel ? screen.screenModel.secondaryLabel : ""
                            onClicked: screen.screenModel.secondary()
                        }

                        Item {
                            Layout.fillWidth: true
                        }

                        Text {
                            objectName: "ritualAdjust"
                            visible: text !== ""
                            text: screen.screenModel ? screen.screenModel.adjustLabel : ""
                            font.pixelSize: 15
                            font.underline: true
                            color: screen.soft
                            textFormat: Text.PlainText

                            TapHandler {
                                onTapped: screen.screenModel.adjust()
                            }
                        }
                    }
                }
            }
        }
    }
}
