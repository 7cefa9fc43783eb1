import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Contacts
import Kolvexa.Day

// One plan item on the day timeline: a card in its category colour at its time and in its
// overlap column, with a check button, the title and its marks, a detail line when there is room
// and, at the end, the contact-list pill or the button that moves it to tomorrow. Its place and
// looks come from the timeline model; a click on a fixed event opens the event's details.
Item {
    id: block

    required property DayTimelineModel timeline
    required property bool motionArmed
    required property int index
    required property string key
    required property string title
    required property string category
    required property real blockX
    required property real blockY
    required property real blockWidth
    required property real blockHeight
    required property int columnCount
    required property bool done
    required property bool running
    required property bool conflict
    required property bool fixed
    required property bool mustDo
    required property string detail
    required property string trailing
    required property bool pillLarge
    required property string linkedInPath
    required property string tooltip
    required property bool glow
    required property string doneLabel
    required property string tomorrowLabel

    readonly property color tint: Theme.categoryColor(category)
    readonly property bool tall: blockHeight >= 44

    // A block that comes with a replan slides in from a little above and fades in.
    property real appearOffset: 0
    property real appearOpacity: 1

    objectName: "block-" + key
    x: blockX
    y: blockY + appearOffset
    width: blockWidth
    height: blockHeight
    opacity: (done ? 0.45 : 1) * appearOpacity

    Component.onCompleted: {
        if (motionArmed)
            appear.start()
    }

    ParallelAnimation {
        id: appear
        NumberAnimation {
            target: block
            property: "appearOffset"
            from: Motion.reduceMotion ? 0 : -16
            to: 0
            duration: Motion.reduceMotion ? 0 : 600
            easing.type: Easing.OutBack
            easing.overshoot: 0.6
        }
        NumberAnimation {
            target: block
            property: "appearOpacity"
            from: 0
            to: 1
            duration: 250
            easing.type: Easing.InOutQuad
        }
    }

    // After a replan the blocks move to their new places one after the other; under reduce
    // motion they only ease there.
    Behavior on y {
        enabled: block.motionArmed
        SequentialAnimation {
            PauseAnimation { duration: Motion.reduceMotion ? 0 : Math.min(block.index, 16) * 30 }
            NumberAnimation {
                duration: Motion.reduceMotion ? 250 : 600
                easing.type: Motion.reduceMotion ? Easing.InOutQuad : Easing.OutBack
                easing.overshoot: 0.6
            }
        }
    }
    Behavior on height {
        enabled: block.motionArmed
        NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
    }

    // Parts that only some blocks show are made only while they show: a crowded day builds dozens
    // of blocks in one go, and every part made in vain lengthens that stall. qmllint does not
    // follow the block's ids into a Loader's component and calls those reads unqualified.
    // qmllint disable unqualified

    // The shadow of the running block.
    Loader {
        active: block.running
        x: -4
        y: 4
        sourceComponent: RoundedSurface {
            width: block.width + 8
            height: block.height + 8
            radius: 18
            color: Qt.rgba(block.tint.r, block.tint.g, block.tint.b, 0.12)
        }
    }
    // qmllint enable unqualified

    Rectangle {
        anchors.fill: parent
        radius: 14
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(block.tint.r, block.tint.g, block.tint.b, block.running ? 0.32 : 0.2) }
            GradientStop { position: 1; color: Qt.rgba(block.tint.r, block.tint.g, block.tint.b, block.running ? 0.12 : 0.06) }
        }
    }

    RoundedSurface {
        objectName: "outline"
        anchors.fill: parent
        radius: 14
        borderWidth: block.conflict ? 1.5 : 1
        borderColor: block.conflict ? Qt.rgba(Theme.overdue.r, Theme.overdue.g, Theme.overdue.b, 0.75)
                                    : Qt.rgba(block.tint.r, block.tint.g, block.tint.b, block.running ? 0.8 : 0.22)
    }

    // The replan glow: lit when a replan resolved this block's conflict.
    Item {
        objectName: "glow"
        anchors.fill: parent
        opacity: block.glow ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: block.glow ? 200 : 600
                easing.type: block.glow ? Easing.InQuad : Easing.OutQuad
            }
        }

        // qmllint disable unqualified
        Loader {
            active: parent.visible
            anchors.fill: parent
            sourceComponent: Item {
                RoundedSurface {
                    x: -4
                    y: -4
                    width: parent.width + 8
                    height: parent.height + 8
                    radius: 18
                    borderWidth: 4
                    borderColor: Qt.rgba(Theme.ok.r, Theme.ok.g, Theme.ok.b, 0.3)
                }
                RoundedSurface {
                    anchors.fill: parent
                    radius: 14
                    borderWidth: 2
                    borderColor: Theme.ok
                }
            }
        }
        // qmllint enable unqualified
    }

    TapHandler {
        onTapped: {
            if (block.fixed)
                MainWindowModel.eventDetailsID = block.key
        }
    }
    HoverHandler { id: hover }
    // Tooltips are made on hover only: every block of the day would hold one all day. qmllint
    // does not follow the block's ids into a Loader's component and calls those reads unqualified.
    // qmllint disable unqualified
    Loader {
        active: hover.hovered && block.tooltip !== ""
        sourceComponent: PlainToolTip {
            objectName: "blockToolTip"
            parent: block
            delay: 800
            text: block.tooltip
            visible: hover.hovered && block.tooltip !== ""
        }
    }
    // qmllint enable unqualified

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: block.columnCount < 2 ? 12 : 8
        anchors.rightMargin: block.columnCount < 2 ? 12 : 8
        anchors.topMargin: block.tall ? 8 : 0
        anchors.bottomMargin: block.tall ? 8 : 0
        spacing: 12

        BlockCheckButton {
            objectName: "check"
            Layout.alignment: Qt.AlignVCenter
            done: block.done
            color: block.tint
            size: 22
            label: block.doneLabel
            onClicked: block.timeline.toggleDone(block.key)
        }

        ColumnLayout {
            id: texts
            // In a crowd a block is narrower than its check button and texts; the title would
            // otherwise run over its neighbours, since an elided text needs room to elide in.
            clip: true
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Row {
                id: titleRow

                // The badge keeps its word while the row has room for it.
                readonly property real badgeWord: badgeWide.item ? (badgeWide.item as ConflictBadge).wordWidth : 0
                readonly property bool compact: titleText.implicitWidth + (block.mustDo ? 16 : 0)
                                                + (badgeWide.item ? badgeWord + 34 : 0) > width
                readonly property real marks: (block.mustDo ? 16 : 0) + (badgeWide.item ? badgeWide.width + 6 : 0)

                Layout.fillWidth: true
                spacing: 6

                Text {
                    id: titleText
                    objectName: "title"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, Math.min(implicitWidth, titleRow.width - titleRow.marks))
                    text: block.title
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    font.strikeout: block.done
                    color: Theme.ink
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
                // qmllint disable unqualified
                Loader {
                    active: block.mustDo
                    visible: active
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: SymbolIcon {
                        width: 10
                        height: 10
                        name: "lock.fill"
                        color: Theme.accentSoft
                        Accessible.name: Texts.L("sidebar.mustDo")
                    }
                }
                Loader {
                    id: badgeWide
                    active: block.conflict
                    visible: active
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: ConflictBadge {
                        objectName: "conflictBadge"
                        compact: titleRow.compact
                    }
                }
                // qmllint enable unqualified
            }

            Text {
                objectName: "detail"
                Layout.fillWidth: true
                visible: block.tall
                text: block.detail
                font.pixelSize: 12
                color: Qt.rgba(195 / 255, 199 / 255, 210 / 255, 1)
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }

        // Only the blocks that carry an outreach list hold one. qmllint does not follow the
        // block's ids into a Loader's component and calls those reads unqualified.
        // qmllint disable unqualified
        Loader {
            objectName: "contactPill"
            active: block.trailing === "pill"
            visible: active
            Layout.alignment: Qt.AlignVCenter
            sourceComponent: LinkedInPill {
                objectName: "linkedInPill"
                path: block.linkedInPath
                large: block.pillLarge
            }
        }
        // qmllint enable unqualified

        // qmllint disable unqualified
        Loader {
            active: block.trailing === "tomorrow"
            visible: active
            Layout.alignment: Qt.AlignVCenter
            sourceComponent: TomorrowButton {
                objectName: "tomorrow"
                label: block.tomorrowLabel
                onClicked: block.timeline.moveToTomorrow(block.key)
            }
        }
        // qmllint enable unqualified
    }

    // The details popover exists only while its item is named: a day has many blocks, and few
    // are ever opened.
    // qmllint disable unqualified
    Loader {
        active: block.detailsOpen
        sourceComponent: Popup {
            objectName: "eventDetails"
            parent: block
            x: (block.width - width) / 2
            y: block.height + 6
            padding: 16
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            background: RoundedSurface {
                radius: 14
                color: Theme.panel
                borderColor: Theme.border
                borderWidth: 1
            }
            contentItem: EventDetailsPopover {
                itemID: block.key
            }
            onClosed: {
                if (MainWindowModel.eventDetailsID === block.key)
                    MainWindowModel.eventDetailsID = ""
            }
            Component.onCompleted: open()
        }
    }
    // qmllint enable unqualified

    // Whoever names an item opens its details, a click on a fixed event or a scene.
    readonly property bool detailsOpen: MainWindowModel.eventDetailsID === key

    component ConflictBadge: RoundedSurface {
        id: badge

        property bool compact: false
        // The badge's word as it would be set, to tell whether the row has room for it.
        readonly property real wordWidth: badgeText.advanceWidth

        width: badgeRow.implicitWidth + (compact ? 10 : 14)
        height: 18
        radius: 9
        color: Qt.rgba(Theme.overdue.r, Theme.overdue.g, Theme.overdue.b, 0.2)
        Accessible.name: Texts.L("conflict.badge")
        // qmllint disable unqualified
        Loader {
            active: badgeHover.hovered
            sourceComponent: PlainToolTip {
                parent: badge
                text: Texts.L("conflict.help")
                visible: badgeHover.hovered
            }
        }
        // qmllint enable unqualified

        HoverHandler { id: badgeHover }

        TextMetrics {
            id: badgeText
            text: Texts.L("conflict.badge")
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }

        Row {
            id: badgeRow
            anchors.centerIn: parent
            spacing: 4
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                name: "exclamationmark.triangle.fill"
                color: Theme.alertText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: !badge.compact
                text: Texts.L("conflict.badge")
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: Theme.alertText
                textFormat: Text.PlainText
            }
        }
    }

    component TomorrowButton: RoundedSurface {
        id: tomorrowButton

        property string label
        signal clicked()

        implicitWidth: tomorrowText.implicitWidth + 24
        implicitHeight: 30
        radius: 10
        color: tomorrowTap.pressed ? Qt.rgba(1, 1, 1, 0.08)
                                   : Qt.rgba(Theme.backdrop.r, Theme.backdrop.g, Theme.backdrop.b, 0.25)
        borderColor: Theme.white(0.15)
        borderWidth: 1
        Accessible.role: Accessible.Button
        Accessible.name: label

        Text {
            id: tomorrowText
            anchors.centerIn: parent
            text: Texts.L("action.tomorrow")
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Qt.rgba(228 / 255, 230 / 255, 236 / 255, 1)
            textFormat: Text.PlainText
        }
        TapHandler {
            id: tomorrowTap
            onTapped: tomorrowButton.clicked()
        }
    }
}
