import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Screens

// After work, with the work applications locked: why do you want them now? The reason goes to a
// language model; an allow offers the unlock, a deny or no answer the jokers and the emergency
// exit. Drawn at its natural size in the centre of each display; Escape does what "back" does.
Item {
    id: screen

    property WhyPromptModel screenModel

    readonly property color ink: "#FBF3EE"
    readonly property color soft: "#E8D6CB"
    readonly property color peach: "#FFD9BF"
    readonly property color amber: "#FFB067"
    readonly property string phase: screenModel ? screenModel.phase : "asking"

    objectName: "whyPromptScreen"
    focus: true

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0x1A / 255, 0x10 / 255, 0x0C / 255, 0.8)
    }

    // Painted 128 points across and scaled up to the glow's size.
    GlowSpot {
        width: 128
        height: 128
        color: Qt.rgba(1, 0.541, 0.239, 0.18)
        core: 190 / 510
        x: screen.width / 2 - 64
        y: screen.height / 2 - 160 - 64
        scale: 1020 / 128
    }

    RoundedSurface {
        objectName: "whyCard"
        anchors.centerIn: parent
        width: 560
        height: card.implicitHeight + 56
        radius: 28
        color: Qt.rgba(0x23 / 255, 0x17 / 255, 0x13 / 255, 0.94)
        borderColor: Qt.rgba(1, 1, 1, 0.14)
        borderWidth: 1

        ColumnLayout {
            id: card
            anchors.fill: parent
            anchors.margins: 28
            spacing: 18

            Text {
                text: screen.screenModel ? screen.screenModel.eyebrow : ""
                font.pixelSize: 12
                font.bold: true
                font.letterSpacing: 1.2
                font.capitalization: Font.AllUppercase
                color: screen.peach
                textFormat: Text.PlainText
            }

            Text {
                Layout.fillWidth: true
                text: Texts.LE("engines.why.title")
                font.pixelSize: 30
                font.bold: true
                font.letterSpacing: -0.6
                wrapMode: Text.Wrap
                color: screen.ink
                textFormat: Text.PlainText
            }

            Text {
                Layout.fillWidth: true
                text: Texts.LE("engines.why.sub")
                font.pixelSize: 14
                wrapMode: Text.Wrap
                color: screen.soft
                textFormat: Text.PlainText
            }

            RoundedSurface {
                Layout.fillWidth: true
                implicitHeight: 3 * 20 + 24
                radius: 16
                color: Qt.rgba(0, 0, 0, 0.25)
                borderColor: Qt.rgba(1, 1, 1, 0.18)
                borderWidth: 1

                TextArea {
                    id: field
                    objectName: "whyField"
                    anchors.fill: parent
                    leftPadding: 14
                    rightPadding: 14
                    topPadding: 12
                    bottomPadding: 12
                    background: null
                    enabled: screen.phase === "asking"
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font.pixelSize: 15
                    color: screen.ink
                    placeholderText: Texts.LE("engines.why.placeholder")
                    placeholderTextColor: Qt.rgba(screen.soft.r, screen.soft.g, screen.soft.b, 0.5)
                    text: screen.screenModel ? screen.screenModel.text : ""
                    onTextChanged: {
                        if (screen.screenModel && screen.screenModel.text !== text)
                            screen.screenModel.text = text
                    }
                    // Return sends; a line break needs Shift.
                    Keys.onReturnPressed: event => {
                        if (event.modifiers & Qt.ShiftModifier) {
                            event.accepted = false
                            return
                        }
                        screen.screenModel.send()
                    }
                }
            }

            JokerButton {
                objectName: "askButton"
                visible: screen.phase === "asking"
                Layout.fillWidth: true
                tone: screen.amber
                enabled: !!screen.screenModel && screen.screenModel.canSend
                text: Texts.LE("engines.why.ask")
                onClicked: screen.screenModel.send()
            }

            RowLayout {
                objectName: "thinkingRow"
                visible: screen.phase === "thinking"
                Layout.preferredHeight: 48
                spacing: 10

                BusyIndicator {
                    implicitWidth: 20
                    implicitHeight: 20
                    running: screen.phase === "thinking" && !Motion.reduceMotion
                }

                Text {
                    text: Texts.LE("engines.why.thinking")
                    font.pixelSize: 14
                    color: screen.soft
                    textFormat: Text.PlainText
                }
            }

            RoundedSurface {
                objectName: "replyBubble"
                visible: screen.phase === "allowed" || screen.phase === "denied"
                Layout.fillWidth: true
                implicitHeight: replyText.implicitHeight + 28
                radius: 16
                color: Qt.rgba(1, 1, 1, 0.06)
                borderColor: Qt.rgba(1, 1, 1, 0.12)
                borderWidth: 1

                Text {
                    id: replyText
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    anchors.topMargin: 14
                    anchors.bottomMargin: 14
                    text: screen.screenModel ? screen.screenModel.reply : ""
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    // The model's reply can never push the buttons below off the screen.
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    color: screen.ink
                    textFormat: Text.PlainText
                }
            }

            Text {
                objectName: "allowedLine"
                visible: screen.phase === "allowed"
                text: screen.screenModel ? screen.screenModel.allowedLine : ""
                font.pixelSize: 13
                color: screen.soft
                textFormat: Text.PlainText
            }

            JokerButton {
                objectName: "goButton"
                visible: screen.phase === "allowed"
                Layout.fillWidth: true
                tone: "#7FD3A8"
                text: Texts.LE("engines.why.go")
                onClicked: screen.screenModel.go()
            }

            Text {
                objectName: "fallbackText"
                visible: screen.phase === "fallback"
                Layout.fillWidth: true
                text: screen.screenModel ? screen.screenModel.fallbackText : ""
                font.pixelSize: 13
                wrapMode: Text.Wrap
                color: screen.soft
                textFormat: Text.PlainText
            }

            RowLayout {
                objectName: "jokerRow"
                visible: screen.phase === "denied" || screen.phase === "fallback"
                Layout.fillWidth: true
                spacing: 10

                JokerButton {
                    objectName: "whyJoker"
                    visible: !!screen.screenModel && screen.screenModel.jokersRemaining >= 1
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    tone: screen.amber
                    text: screen.screenModel ? Texts.LE("engines.why.joker %lld", [screen.screenModel.jokersRemaining]) : ""
                    onClicked: screen.screenModel.joker()
                }

                JokerButton {
                    objectName: "whyEmergency"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    tone: "#FF6B4A"
                    text: Texts.LE("engines.why.emergency")
                    onClicked: screen.screenModel.emergency()
                }
            }

            Text {
                objectName: "whyRejected"
                visible: !!screen.screenModel && screen.screenModel.rejected
                text: Texts.LE("engines.feierabend.rejected")
                font.pixelSize: 13
                color: "#FFB4A3"
                textFormat: Text.PlainText
            }

            PillButton {
                objectName: "backButton"
                Layout.fillWidth: true
                implicitHeight: 44
                radius: 14
                text: Texts.LE("engines.why.back")
                onClicked: screen.screenModel.close()
            }
        }
    }
}
