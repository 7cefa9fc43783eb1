import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Day
import Kolvexa.Transitions

// What is happening now, in one glance: the running item with its ring and minutes left, the
// next item with the time until it starts, a short pause, the evening, or a finished day. While
// the end-of-work lock is active the card carries the day's jokers. Shown in the aside column
// ("aside") and in the wide sidebar ("sidebar").
TintedCard {
    id: card

    property string size: "aside"

    readonly property bool aside: size === "aside"
    readonly property real padding: aside ? 18 : 16
    readonly property real buttonHeight: aside ? 42 : 38
    readonly property real buttonRadius: aside ? 13 : 12
    readonly property real stackSpacing: aside ? 16 : 14
    readonly property color tone: toneColor(nowModel.tone)

    function toneColor(name) {
        switch (name) {
        case "accent": return Theme.accent
        case "ok": return Theme.ok
        default: return Theme.categoryColor(name)
        }
    }

    objectName: "nowCard"
    radius: 22
    tint: tone
    implicitHeight: body.implicitHeight + 2 * padding

    NowCardModel {
        id: nowModel
        objectName: "nowCardModel"
        state: AppState
        texts: Texts.source
        size: card.size
        lockActive: FeierabendStatus.locked
        jokersRemaining: FeierabendStatus.jokersRemaining
        jokersTotal: FeierabendStatus.jokersTotal
        onFeierabendRequested: TransitionEngine.reopenFeierabend()
    }

    ColumnLayout {
        id: body
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: nowModel.plain ? 14 : card.stackSpacing

        RowLayout {
            Layout.fillWidth: true
            spacing: nowModel.plain ? 14 : card.stackSpacing

            ProgressRing {
                objectName: "ring"
                visible: !nowModel.plain
                progress: nowModel.progress
                color: nowModel.kind === "running" ? Theme.lighter(card.tone, 0.35) : card.tone
                size: card.aside ? 96 : 84
                lineWidth: card.aside ? 9 : 8

                Column {
                    anchors.centerIn: parent
                    Text {
                        objectName: "ringValue"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: nowModel.ringValue
                        font.pixelSize: card.aside ? 28 : 24
                        font.bold: true
                        color: Theme.ink
                        textFormat: Text.PlainText
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: nowModel.ringUnit
                        font.pixelSize: 10
                        color: Theme.inkMuted
                        textFormat: Text.PlainText
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: nowModel.plain ? 6 : 4

                // The words give way to the time range, which is never cut.
                RowLayout {
                    objectName: "eyebrow"
                    Layout.fillWidth: true
                    spacing: 0

                    EyebrowText {
                        objectName: "eyebrowLead"
                        Layout.fillWidth: true
                        // Two pixels more than measured: the spaced capitals round up as they are
                        // laid out, and a lead that fits must not be cut.
                        Layout.maximumWidth: implicitWidth + 2
                        text: nowModel.eyebrowLead
                        color: Theme.lighter(card.tone, nowModel.plain ? 0.55 : 0.6)
                    }
                    EyebrowText {
                        objectName: "eyebrowSpan"
                        visible: text !== ""
                        text: nowModel.eyebrowSpan
                        elide: Text.ElideNone
                        color: Theme.lighter(card.tone, 0.6)
                    }
                    Item { Layout.fillWidth: true }
                }
                Text {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: nowModel.title
                    font.pixelSize: nowModel.plain ? (card.aside ? 22 : 20) : (card.aside ? 21 : 19)
                    font.weight: Font.DemiBold
                    color: Theme.ink
                    wrapMode: Text.Wrap
                    maximumLineCount: nowModel.plain ? 100 : (card.aside ? 3 : 2)
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "sub"
                    Layout.fillWidth: true
                    visible: nowModel.sub !== ""
                    text: nowModel.sub
                    font.pixelSize: 13
                    color: Theme.inkSoft
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "nextLine"
                    Layout.fillWidth: true
                    visible: nowModel.nextLine !== ""
                    text: nowModel.nextLine
                    font.pixelSize: 12
                    color: Theme.inkMuted
                    wrapMode: Text.Wrap
                    maximumLineCount: nowModel.kind === "running" ? 2 : 1
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
            }

            RoundedSurface {
                objectName: "symbol"
                visible: nowModel.symbol !== ""
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                Layout.alignment: Qt.AlignVCenter
                radius: 14
                color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b, 0.16)

                SymbolIcon {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    name: nowModel.symbol
                    color: Theme.lighter(card.tone, 0.3)
                }
            }
        }

        // The buttons of a running item, or the join button alone before a meeting.
        RowLayout {
            objectName: "buttons"
            Layout.fillWidth: true
            visible: nowModel.joinLink !== "" || nowModel.kind === "running"
            spacing: 6

            JoinMeetingButton {
                visible: nowModel.joinLink !== ""
                Layout.fillWidth: true
                Layout.preferredHeight: card.buttonHeight
                radius: card.buttonRadius
                link: nowModel.joinLink
            }
            SolidStyleButton {
                objectName: "doneSolid"
                visible: nowModel.kind === "running" && nowModel.joinLink === ""
                Layout.fillWidth: true
                Layout.preferredHeight: card.buttonHeight
                radius: card.buttonRadius
                text: Texts.L("action.done")
                onClicked: nowModel.done()
            }
            GhostStyleButton {
                objectName: "doneGhost"
                visible: nowModel.kind === "running" && nowModel.joinLink !== ""
                Layout.fillWidth: true
                Layout.preferredHeight: card.buttonHeight
                radius: card.buttonRadius
                fontSize: 13
                fontWeight: Font.Medium
                text: Texts.L("action.done")
                onClicked: nowModel.done()
            }
            GhostStyleButton {
                objectName: "tomorrowButton"
                visible: nowModel.kind === "running" && nowModel.canTomorrow
                Layout.fillWidth: true
                Layout.preferredHeight: card.buttonHeight
                radius: card.buttonRadius
                fontSize: 13
                fontWeight: Font.Normal
                text: Texts.L("action.tomorrow")
                onClicked: nowModel.tomorrow()
            }
        }

        // The day's jokers while the end-of-work lock is active.
        Item {
            objectName: "jokerRow"
            Layout.fillWidth: true
            visible: nowModel.showJokers
            implicitHeight: jokerRow.implicitHeight + 12

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.borderSoft
            }
            RowLayout {
                id: jokerRow
                y: 12
                width: parent.width
                spacing: 10

                JokerTokens {
                    remaining: nowModel.jokersRemaining
                    total: nowModel.jokersTotal
                    label: nowModel.jokersText
                    size: 10
                }
                Text {
                    text: nowModel.jokersText
                    font.pixelSize: 12
                    color: Theme.inkDim
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
                Item { Layout.fillWidth: true }
                GhostStyleButton {
                    objectName: "jokerButton"
                    Layout.preferredHeight: 30
                    radius: 10
                    fontSize: 12
                    fontWeight: Font.Medium
                    leftPadding: 12
                    rightPadding: 12
                    text: nowModel.jokerButtonText
                    onClicked: nowModel.reopenFeierabend()
                }
            }
        }
    }
}
