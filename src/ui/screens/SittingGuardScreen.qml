pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Screens

// Sitting too long at the blocked applications: how long and where, the bar of the applications
// sat at with its legend, and a break now or a reminder later.
DecisionBackdrop {
    id: screen

    property SittingGuardModel screenModel
    readonly property var palette: ["#F59E52", "#8A919C", "#3FB98A", "#6D8BFF", "#C58AF2"]

    objectName: "sittingGuardScreen"
    focus: true

    ColumnLayout {
        width: parent.width
        spacing: 16

        Text {
            objectName: "sittingLabel"
            text: screen.screenModel ? screen.screenModel.label : ""
            font.pixelSize: 12
            font.bold: true
            font.letterSpacing: 1.2
            font.capitalization: Font.AllUppercase
            color: "#B9CDFF"
            textFormat: Text.PlainText
        }

        Text {
            objectName: "sittingTitle"
            Layout.fillWidth: true
            text: screen.screenModel ? screen.screenModel.title : ""
            font.pixelSize: 34
            font.bold: true
            wrapMode: Text.Wrap
            color: "#F1F2F6"
            textFormat: Text.PlainText
        }

        Text {
            objectName: "sittingBody"
            Layout.fillWidth: true
            text: screen.screenModel ? screen.screenModel.body : ""
            font.pixelSize: 14
            wrapMode: Text.Wrap
            color: "#C8CCD6"
            textFormat: Text.PlainText
        }

        ColumnLayout {
            objectName: "sittingBar"
            visible: !!screen.screenModel && screen.screenModel.pieces.length > 0
            spacing: 6

            RoundedSurface {
                implicitWidth: 628
                implicitHeight: 18
                radius: 6
                color: "transparent"
                clip: true

                Row {
                    spacing: 2

                    Repeater {
                        model: screen.screenModel ? screen.screenModel.pieces : []

                        Rectangle {
                            required property var modelData
                            width: modelData.width
                            height: 18
                            color: screen.palette[modelData.colorIndex]
                        }
                    }
                }
            }

            Flow {
                Layout.preferredWidth: 628
                spacing: 14

                Repeater {
                    objectName: "sittingLegend"
                    model: screen.screenModel ? screen.screenModel.legend : []

                    Row {
                        id: entry
                        required property var modelData
                        spacing: 5

                        RoundedSurface {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 2
                            color: screen.palette[entry.modelData.colorIndex]
                        }

                        Text {
                            text: entry.modelData.name
                            font.pixelSize: 11
                            color: screen.mutedText
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8

            PillButton {
                objectName: "pauseButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: "primary"
                fill: "#F1F2F6"
                labelColor: screen.inkDark
                implicitHeight: 52
                radius: 14
                text: Texts.LE("engines.sitting.pause")
                onClicked: screen.screenModel.pause()
            }

            PillButton {
                objectName: "laterButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 52
                radius: 14
                text: Texts.LE("engines.sitting.later")
                onClicked: screen.screenModel.later()
            }
        }
    }
}
