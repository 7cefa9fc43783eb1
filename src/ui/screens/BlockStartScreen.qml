pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Screens

// The start of a block, on every display: its title in very large type, how long it runs, the
// goal it serves and its first step, a ring counting the seconds down, the block that just ended
// with its three ways to settle it, the next block, and the go button (none for a must-do).
DesignCanvas {
    id: screen

    property BlockStartModel screenModel

    readonly property string category: screenModel ? screenModel.category : "focus"
    readonly property color accent: EnginesTheme.accent(category)
    readonly property color canvasColor: EnginesTheme.canvas(category)

    objectName: "blockStartScreen"
    color: canvasColor
    focus: true

    Repeater {
        model: [
            {
                "size": 720,
                "opacity": 0.08
            },
            {
                "size": 480,
                "opacity": 0.06
            }
        ]

        Rectangle {
            required property var modelData
            width: modelData.size
            height: modelData.size
            radius: width / 2
            x: 720 + 540 - width / 2
            y: 450 - 400 - height / 2
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, modelData.opacity)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 80
        anchors.rightMargin: 80
        anchors.topMargin: 56
        anchors.bottomMargin: 56

        BrandHeader {
            Layout.fillWidth: true
            trailing: screen.screenModel ? screen.screenModel.startTime : ""
        }

        Item {
            Layout.fillHeight: true
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 64

            ColumnLayout {
                Layout.maximumWidth: 820
                Layout.preferredWidth: 820
                spacing: 20

                RowLayout {
                    spacing: 14

                    Text {
                        text: Texts.LE("engines.start.now")
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        font.letterSpacing: 2.2
                        font.capitalization: Font.AllUppercase
                        color: screen.accent
                        textFormat: Text.PlainText
                    }

                    RoundedSurface {
                        objectName: "mustDoBadge"
                        visible: !!screen.screenModel && screen.screenModel.mustDo
                        implicitWidth: badge.implicitWidth + 24
                        implicitHeight: 28
                        radius: 14
                        color: Qt.rgba(1, 0.816, 0.639, 0.12)
                        borderColor: Qt.rgba(1, 0.816, 0.639, 0.4)
                        borderWidth: 1

                        RowLayout {
                            id: badge
                            anchors.centerIn: parent
                            spacing: 6

                            SymbolIcon {
                                name: "lock"
                                color: "#FFD0A3"
                                implicitWidth: 11
                                implicitHeight: 11
                            }

                            Text {
                                text: Texts.LE("engines.start.mustDo")
                                font.pixelSize: 12
                                font.bold: true
                                color: "#FFD0A3"
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }

                Text {
                    id: blockTitle
                    objectName: "blockTitle"

                    readonly property int fullSize: 148
                    readonly property int leastSize: 44

                    // Two lines at the full size first. A title that needs more, or has a word
                    // wider than a line, takes the largest size down to 30 % of the full one at
                    // which two lines hold it with breaks between words only; past that it is cut.
                    function refit() {
                        const fits = size => {
                            titleMeasure.font.pixelSize = size
                            return titleMeasure.lineCount <= 2 && titleMeasure.contentWidth <= width + 0.5
                        }
                        let size = fullSize
                        if (!fits(fullSize)) {
                            let low = leastSize
                            let high = fullSize
                            while (high - low > 1) {
                                const middle = Math.floor((low + high) / 2)
                                if (fits(middle))
                                    low = middle
                                else
                                    high = middle
                            }
                            size = low
                        }
                        font.pixelSize = size
                    }

                    Layout.fillWidth: true
                    text: screen.screenModel ? screen.screenModel.title : ""
                    font.pixelSize: fullSize
                    font.bold: true
                    font.letterSpacing: -4.4
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    color: EnginesTheme.text
                    textFormat: Text.PlainText
                    onTextChanged: refit()
                    onWidthChanged: refit()
                }

                // The title laid out with breaks between words only, at the sizes tried.
                Text {
                    id: titleMeasure
                    visible: false
                    width: blockTitle.width
                    text: blockTitle.text
                    font.bold: true
                    font.letterSpacing: -4.4
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                }

                Text {
                    objectName: "blockSubtitle"
                    Layout.fillWidth: true
                    text: screen.screenModel ? screen.screenModel.subtitle : ""
                    font.pixelSize: 26
                    wrapMode: Text.Wrap
                    color: EnginesTheme.textSoft
                    textFormat: Text.PlainText
                }

                RowLayout {
                    visible: goalLine.text !== ""
                    Layout.fillWidth: true
                    spacing: 8

                    SymbolIcon {
                        name: "scope"
                        color: screen.accent
                        implicitWidth: 22
                        implicitHeight: 22
                    }

                    Text {
                        id: goalLine
                        objectName: "goalLine"
                        Layout.fillWidth: true
                        text: screen.screenModel ? screen.screenModel.goalLine : ""
                        font.pixelSize: 22
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        color: screen.accent
                        textFormat: Text.PlainText
                    }
                }

                RoundedSurface {
                    objectName: "firstStepCard"
                    visible: !!screen.screenModel && screen.screenModel.firstStep !== ""
                    implicitWidth: Math.min(step.implicitWidth + 40, 820)
                    implicitHeight: step.implicitHeight + 28
                    radius: 18
                    color: EnginesTheme.accentSoft(screen.category)
                    borderColor: Qt.rgba(screen.accent.r, screen.accent.g, screen.accent.b, 0.4)
                    borderWidth: 1

                    RowLayout {
                        id: step
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        anchors.rightMargin: 20
                        spacing: 12

                        Text {
                            text: Texts.LE("engines.start.firstStep")
                            font.pixelSize: 13
                            font.bold: true
                            font.letterSpacing: 1.3
                            font.capitalization: Font.AllUppercase
                            color: screen.accent
                            textFormat: Text.PlainText
                        }

                        Text {
                            Layout.fillWidth: true
                            text: screen.screenModel ? screen.screenModel.firstStep : ""
                            font.pixelSize: 22
                            font.bold: true
                            elide: Text.ElideRight
                            color: EnginesTheme.text
                            textFormat: Text.PlainText
                        }
                    }
                }
            }

            Item {
                Layout.fillWidth: true
            }

            ProgressRing {
                id: ring
                size: 240
                lineWidth: 10
                color: screen.accent
                progress: screen.screenModel ? screen.screenModel.ringFraction : 0
                Accessible.name: number.text

                // Each second the arc shrinks smoothly to its next length.
                Behavior on progress {
                    enabled: !Motion.reduceMotion
                    NumberAnimation {
                        duration: 1000
                        easing.type: Easing.Linear
                    }
                }

                ColumnLayout {
                    anchors.centerIn: parent
                    spacing: 4

                    Text {
                        id: number
                        objectName: "ringNumber"
                        Layout.alignment: Qt.AlignHCenter
                        text: screen.screenModel ? screen.screenModel.remaining : 0
                        font.pixelSize: 72
                        font.bold: true
                        color: EnginesTheme.text
                        textFormat: Text.PlainText
                    }

                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: Texts.LE("engines.start.secondsPause")
                        font.pixelSize: 14
                        color: EnginesTheme.textSoft
                        textFormat: Text.PlainText
                    }
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 32

            RoundedSurface {
                objectName: "previousCard"
                visible: !!screen.screenModel && screen.screenModel.hasPrevious
                Layout.alignment: Qt.AlignBottom
                implicitWidth: 620
                implicitHeight: card.implicitHeight + 48
                radius: 20
                color: EnginesTheme.panel
                borderColor: Qt.rgba(1, 1, 1, 0.12)
                borderWidth: 1

                ColumnLayout {
                    id: card
                    anchors.fill: parent
                    anchors.leftMargin: 28
                    anchors.rightMargin: 28
                    anchors.topMargin: 24
                    anchors.bottomMargin: 24
                    spacing: 16

                    RowLayout {
                        Layout.fillWidth: true

                        Text {
                            text: Texts.LE("engines.start.justEnded")
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            font.letterSpacing: 1
                            font.capitalization: Font.AllUppercase
                            color: EnginesTheme.textSoft
                            textFormat: Text.PlainText
                        }

                        Item {
                            Layout.fillWidth: true
                        }

                        Text {
                            text: screen.screenModel ? screen.screenModel.previousSpan : ""
                            font.pixelSize: 14
                            color: EnginesTheme.textSoft
                            textFormat: Text.PlainText
                        }
                    }

                    Text {
                        Layout.fillWidth: true
                        text: screen.screenModel ? screen.screenModel.previousTitle : ""
                        font.pixelSize: 24
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: EnginesTheme.text
                        textFormat: Text.PlainText
                    }

                    Item {
                        Layout.fillWidth: true
                        implicitHeight: 48

                        RowLayout {
                            visible: !!screen.screenModel && screen.screenModel.resolution === ""
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10

                            PillButton {
                                objectName: "resolveDone"
                                kind: "primary"
                                fill: EnginesTheme.strongButton
                                labelColor: screen.canvasColor
                                implicitHeight: 48
                                radius: 12
                                text: Texts.LE("engines.start.done")
                                onClicked: screen.screenModel.resolve("done")
                            }

                            PillButton {
                                objectName: "resolveTomorrow"
                                implicitHeight: 48
                                radius: 12
                                text: Texts.LE("engines.start.restTomorrow")
                                onClicked: screen.screenModel.resolve("tomorrow")
                            }

                            PillButton {
                                objectName: "resolveReplan"
                                implicitHeight: 48
                                radius: 12
                                text: Texts.LE("engines.start.replan")
                                onClicked: screen.screenModel.resolve("replanned")
                            }
                        }

                        RowLayout {
                            objectName: "resolvedLabel"
                            visible: !!screen.screenModel && screen.screenModel.resolution !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8

                            SymbolIcon {
                                name: "checkmark"
                                color: screen.accent
                                implicitWidth: 15
                                implicitHeight: 15
                            }

                            Text {
                                text: screen.screenModel ? screen.screenModel.resolvedText : ""
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: screen.accent
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
            }

            Item {
                Layout.fillWidth: true
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignBottom
                spacing: 14

                Text {
                    objectName: "nextLine"
                    visible: text !== ""
                    Layout.alignment: Qt.AlignRight
                    text: screen.screenModel ? screen.screenModel.nextLine : ""
                    font.pixelSize: 16
                    color: EnginesTheme.textSoft
                    textFormat: Text.PlainText
                }

                PillButton {
                    objectName: "goButton"
                    visible: !!screen.screenModel && !screen.screenModel.mustDo
                    Layout.alignment: Qt.AlignRight
                    kind: "primary"
                    fill: screen.accent
                    labelColor: screen.canvasColor
                    implicitHeight: 56
                    radius: 14
                    font.pixelSize: 16
                    font.bold: true
                    enabled: !!screen.screenModel && screen.screenModel.goEnabled
                    text: Texts.LE("engines.start.go")
                    onClicked: screen.screenModel.close()
                }
            }
        }
    }
}
