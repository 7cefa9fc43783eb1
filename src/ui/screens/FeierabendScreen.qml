pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Screens

// The end of the work day on every display: the time, what the evening means, the applications
// locked tonight, the agent runs still going, the hand-offs saved for tomorrow and the agents
// still writing one, the rest of the evening's plan, and the joker sheet with a reason field, the
// joker (or emergency) button and the close button. No countdown; Escape does nothing. The
// content is gathered again while the screen is up.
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

    readonly property int savedHeight: 124
    // Each display's copy comes in on its own; under reduce motion at once.
    property bool appeared: Motion.reduceMotion
    // At most two runs are listed.
    readonly property int runningShown: screenModel ? Math.min(2, screenModel.running.length) : 0
    readonly property int handoffCount: screenModel ? screenModel.handoffs.length : 0
    // Open while pinned by the button or while the pointer is over it, and only with hand-offs.
    readonly property bool savedOpen: handoffCount > 0 && (screenModel.showSaved || savedTracker.containsPointer)

    objectName: "feierabendScreen"
    color: bg
    focus: true

    // Once the copy is on screen, its sections come in.
    Timer {
        running: !screen.appeared
        interval: 0
        onTriggered: screen.appeared = true
    }

    // A section's entrance: it waits its delay, then fades in over 0.6 s.
    component Rise: SequentialAnimation {
        id: rise

        property int delay

        PauseAnimation {
            duration: rise.delay
        }
        NumberAnimation {
            duration: 600
            easing.type: Easing.OutCubic
        }
    }

    // A section's entrance: it rises the last 14 points as it fades in; it stays in place under
    // reduce motion.
    component Lift: Translate {
        id: lift

        property bool shown
        property int delay

        y: shown || Motion.reduceMotion ? 0 : 14

        Behavior on y {
            enabled: !Motion.reduceMotion
            Rise {
                delay: lift.delay
            }
        }
    }

    component WritingNote: RowLayout {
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

    component Caption: Text {
        font.pixelSize: 12
        font.bold: true
        font.letterSpacing: 1.2
        font.capitalization: Font.AllUppercase
        color: screen.peach
        textFormat: Text.PlainText
    }

    // The screen may stand all evening after the user has left: the glows breathe over nine
    // seconds on the shared slow clock only while someone is at the desk to see them, and stand
    // still under reduce motion.
    readonly property bool watched: Window.window !== null && AmbientPolicy.watch(Window.window).live
    Oscillator {
        id: breath
        running: !Motion.reduceMotion && screen.visible && screen.watched
        period: 9000
    }
    // A glow covers most of the screen, so each change of its size redraws nearly all of it. In
    // twenty-four sizes each way (a few points at the soft edge per step) it changes about five
    // times a second instead of twenty, and looks the same.
    readonly property real breathStep: Math.round(breath.value * 24) / 24

    // Painted 128 points across and scaled up to the glow's size.
    GlowSpot {
        width: 128
        height: 128
        color: Qt.rgba(1, 0.541, 0.239, 0.35)
        core: 270 / 630
        x: 720 - 90 - 64
        y: 450 - 440 - 64
        scale: 1260 / 128 * (1 + 0.08 * screen.breathStep)
    }

    // Painted 128 points across and scaled up to the glow's size.
    GlowSpot {
        width: 128
        height: 128
        color: Qt.rgba(0.949, 0.541, 0.698, 0.22)
        core: 180 / 520
        x: 720 - 570 - 64
        y: 450 + 400 - 64
        scale: 1040 / 128 * (1 - 0.06 * screen.breathStep)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 72
        anchors.rightMargin: 72
        anchors.topMargin: 52
        anchors.bottomMargin: 52
        spacing: 56

        // The saved section lies over the column's foot and grows upward over the running card
        // and the locked tools when it opens; the clear area at the foot keeps its closed room.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                anchors.fill: parent
                spacing: 22

                RowLayout {
                    spacing: 14
                    opacity: screen.appeared ? 1 : 0
                    transform: Lift {
                        shown: screen.appeared
                        delay: 0
                    }

                    Behavior on opacity {
                        enabled: !Motion.reduceMotion
                        Rise {
                            delay: 0
                        }
                    }

                    Text {
                        objectName: "feierabendTime"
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
                    opacity: screen.appeared ? 1 : 0
                    transform: Lift {
                        shown: screen.appeared
                        delay: 80
                    }

                    Behavior on opacity {
                        enabled: !Motion.reduceMotion
                        Rise {
                            delay: 80
                        }
                    }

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
                    opacity: screen.appeared ? 1 : 0
                    transform: Lift {
                        shown: screen.appeared
                        delay: 160
                    }

                    Behavior on opacity {
                        enabled: !Motion.reduceMotion
                        Rise {
                            delay: 160
                        }
                    }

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

                RoundedSurface {
                    objectName: "runningCard"
                    visible: screen.runningShown > 0
                    Layout.fillWidth: true
                    implicitHeight: runningColumn.implicitHeight + 40
                    radius: 24
                    color: Qt.rgba(screen.sage.r, screen.sage.g, screen.sage.b, 0.07)
                    borderColor: Qt.rgba(screen.sage.r, screen.sage.g, screen.sage.b, 0.3)
                    borderWidth: 1
                    opacity: screen.appeared ? 1 : 0
                    transform: Lift {
                        shown: screen.appeared
                        delay: 200
                    }

                    Behavior on opacity {
                        enabled: !Motion.reduceMotion
                        Rise {
                            delay: 200
                        }
                    }

                    ColumnLayout {
                        id: runningColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.leftMargin: 22
                        anchors.rightMargin: 22
                        anchors.topMargin: 20
                        spacing: 8

                        RowLayout {
                            Layout.fillWidth: true
                            Layout.preferredHeight: 22
                            spacing: 8

                            Rectangle {
                                implicitWidth: 8
                                implicitHeight: 8
                                radius: 4
                                color: screen.sage

                                OverduePulse {
                                    active: true
                                }
                            }

                            Caption {
                                text: Texts.LE("engines.feierabend.running.title")
                            }

                            Item {
                                Layout.fillWidth: true
                            }

                            Text {
                                text: Texts.LE("engines.feierabend.running.nothingToDo")
                                font.pixelSize: 13
                                color: screen.soft
                                textFormat: Text.PlainText
                            }
                        }

                        Repeater {
                            objectName: "runRows"
                            model: screen.runningShown

                            RunRow {
                                required property int index
                                Layout.fillWidth: true
                                Layout.preferredHeight: 50
                                run: screen.screenModel ? screen.screenModel.running[index] : ({})
                                ink: screen.ink
                                soft: screen.soft
                                accent: screen.sage
                            }
                        }
                    }
                }

                // Room for the closed saved section.
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: screen.savedHeight
                }
            }

            RoundedSurface {
                id: savedSection
                objectName: "savedSection"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: Math.max(screen.savedHeight, saved.implicitHeight + 36)
                radius: 24
                color: screen.savedOpen ? Qt.rgba(screen.sheet.r, screen.sheet.g, screen.sheet.b, 0.97) : Qt.rgba(1, 1, 1, 0.05)
                borderColor: Qt.rgba(1, 1, 1, screen.savedOpen ? 0.16 : 0.12)
                borderWidth: 1
                opacity: screen.appeared ? 1 : 0
                transform: Lift {
                    shown: screen.appeared
                    delay: 240
                }

                Behavior on opacity {
                    enabled: !Motion.reduceMotion
                    Rise {
                        delay: 240
                    }
                }

                Behavior on height {
                    enabled: !Motion.reduceMotion
                    NumberAnimation {
                        duration: 450
                        easing.type: Easing.OutCubic
                    }
                }

                // Watches the pointer without taking a click from the button inside.
                MouseTracker {
                    id: savedTracker
                    objectName: "savedTracker"
                    anchors.fill: parent
                }

                ColumnLayout {
                    id: saved
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.leftMargin: 22
                    anchors.rightMargin: 22
                    anchors.topMargin: 18
                    spacing: 16

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 14

                        RoundedSurface {
                            readonly property bool any: screen.handoffCount > 0
                            implicitWidth: 40
                            implicitHeight: 40
                            radius: 13
                            color: any ? Qt.rgba(screen.sage.r, screen.sage.g, screen.sage.b, 0.12) : Qt.rgba(1, 1, 1, 0.12)

                            SymbolIcon {
                                objectName: "savedSymbol"
                                anchors.centerIn: parent
                                width: 16
                                height: 16
                                name: parent.any ? "checkmark" : "tray"
                                color: parent.any ? screen.sage : screen.soft
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 3

                            Text {
                                objectName: "savedTitle"
                                text: screen.handoffCount > 0 ? Texts.LE("engines.feierabend.saved.title") : Texts.LE("engines.feierabend.saved.emptyTitle")
                                font.pixelSize: 19
                                font.bold: true
                                color: screen.ink
                                textFormat: Text.PlainText
                            }

                            Text {
                                Layout.fillWidth: true
                                text: screen.handoffCount > 0 ? Texts.LE("engines.feierabend.saved.count %lld", [screen.handoffCount]) : Texts.LE("engines.feierabend.saved.empty")
                                font.pixelSize: 14
                                wrapMode: Text.Wrap
                                color: screen.soft
                                textFormat: Text.PlainText
                            }
                        }

                        T.Button {
                            id: showButton
                            objectName: "savedButton"
                            visible: screen.handoffCount > 0
                            implicitHeight: 38
                            implicitWidth: implicitContentWidth + leftPadding + rightPadding
                            leftPadding: 16
                            rightPadding: 16
                            text: screen.savedOpen ? Texts.LE("engines.feierabend.saved.less") : Texts.LE("engines.feierabend.saved.show")
                            onClicked: screen.screenModel.showSaved = !screen.screenModel.showSaved

                            contentItem: RowLayout {
                                spacing: 8

                                Text {
                                    text: showButton.text
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                    color: screen.peach
                                    textFormat: Text.PlainText
                                }

                                SymbolIcon {
                                    implicitWidth: 14
                                    implicitHeight: 14
                                    name: "chevron.up"
                                    color: screen.peach
                                    rotation: screen.savedOpen ? 180 : 0
                                }
                            }

                            background: Rectangle {
                                radius: height / 2
                                color: Qt.rgba(1, 1, 1, 0.07)
                                border.width: 1
                                border.color: Qt.rgba(1, 1, 1, 0.16)
                            }
                        }
                    }

                    // The open body: every hand-off as a card, in a row that scrolls sideways.
                    Flickable {
                        objectName: "savedCards"
                        Layout.fillWidth: true
                        implicitHeight: cardRow.implicitHeight
                        visible: opacity > 0
                        opacity: screen.savedOpen ? 1 : 0
                        contentWidth: cardRow.implicitWidth
                        contentHeight: cardRow.implicitHeight
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        transform: Translate {
                            y: screen.savedOpen || Motion.reduceMotion ? 0 : 24

                            Behavior on y {
                                enabled: !Motion.reduceMotion
                                NumberAnimation {
                                    duration: 450
                                    easing.type: Easing.OutCubic
                                }
                            }
                        }

                        Behavior on opacity {
                            NumberAnimation {
                                duration: 200
                            }
                        }

                        Row {
                            id: cardRow
                            spacing: 12

                            Repeater {
                                objectName: "savedCardRepeater"
                                model: screen.savedOpen && screen.screenModel ? screen.screenModel.handoffs : []

                                SavedCard {
                                    required property var modelData
                                    summary: modelData
                                    ink: screen.ink
                                    soft: screen.soft
                                    peach: screen.peach
                                    accent: screen.amber
                                }
                            }
                        }
                    }

                    // The closed body: the first four projects as chips.
                    RowLayout {
                        objectName: "savedChips"
                        visible: !screen.savedOpen && screen.handoffCount > 0
                        Layout.fillWidth: true
                        spacing: 8

                        Repeater {
                            objectName: "savedChipRepeater"
                            model: Math.min(4, screen.handoffCount)

                            Rectangle {
                                required property int index
                                readonly property var modelData: screen.screenModel ? screen.screenModel.handoffs[index] : ({})
                                implicitWidth: chipText.implicitWidth + 24
                                implicitHeight: 28
                                Layout.maximumWidth: 220
                                radius: 14
                                color: Qt.rgba(1, 1, 1, 0.07)

                                Text {
                                    id: chipText
                                    anchors.fill: parent
                                    anchors.leftMargin: 12
                                    anchors.rightMargin: 12
                                    verticalAlignment: Text.AlignVCenter
                                    text: parent.modelData.project ?? ""
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    color: screen.ink
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    textFormat: Text.PlainText
                                }
                            }
                        }

                        Text {
                            objectName: "savedMore"
                            visible: screen.handoffCount > 4
                            text: Texts.LE("engines.feierabend.saved.more %lld", [screen.handoffCount - 4])
                            font.pixelSize: 13
                            color: screen.soft
                            textFormat: Text.PlainText
                        }

                        Item {
                            Layout.fillWidth: true
                        }

                        WritingNote {
                            objectName: "chipsWritingNote"
                            visible: !!screen.screenModel && screen.screenModel.writing > 0
                        }
                    }

                    WritingNote {
                        objectName: "writingNote"
                        visible: !!screen.screenModel && screen.screenModel.writing > 0 && screen.handoffCount === 0
                    }
                }
            }
        }

        ColumnLayout {
            Layout.preferredWidth: 480
            Layout.maximumWidth: 480
            Layout.fillHeight: true
            spacing: 20
            opacity: screen.appeared ? 1 : 0
            transform: Lift {
                shown: screen.appeared
                delay: 250
            }

            Behavior on opacity {
                enabled: !Motion.reduceMotion
                Rise {
                    delay: 250
                }
            }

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
