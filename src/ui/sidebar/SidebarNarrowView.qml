import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.CheckIn
import Kolvexa.Day
import Kolvexa.Transitions
import Kolvexa.Sidebar

// The slim strip at rest: the time and date, the card of the moment with its ring, the overdue
// badge, the day as a bar, the next block and the add button, with the grip mark on the inner
// edge.
Item {
    id: narrow

    property bool lockActive: FeierabendStatus.locked

    objectName: "sidebarNarrowView"

    SidebarNarrowModel {
        id: narrowModel
        objectName: "sidebarNarrowModel"
        state: AppState
        texts: Texts.source
        lockActive: narrow.lockActive
    }

    // The size and text of a card title `width` wide, with the metrics of the sizes it may take,
    // largest first. The pieces a line may end with: words, and the parts of a word after a
    // hyphen, a dash or a slash, where lines may break too.
    function fitTitle(title: string, width: real, sizes: var): var {
        const largest = sizes[0]
        if (width <= 0 || title.length === 0)
            return { "size": largest.size, "text": title }
        const pieces = []
        for (const word of title.split(/\s+/).filter(word => word.length > 0)) {
            const parts = word.match(/[^\-\u2010-\u2014\/]+[\-\u2010-\u2014\/]*|[\-\u2010-\u2014\/]+/g) ?? [word]
            parts.forEach((part, index) => pieces.push({ "text": part, "spaced": index === 0 }))
        }
        // A little room for the shaping the pieces measured apart do not see.
        const room = width - 1
        const lines = metrics => {
            let count = 1
            let line = 0
            for (const piece of pieces) {
                const piecesWidth = metrics.advanceWidth(piece.text)
                const gap = line > 0 && piece.spaced ? metrics.advanceWidth(" ") : 0
                if (line > 0 && line + gap + piecesWidth > room) {
                    ++count
                    line = piecesWidth
                } else {
                    line += gap + piecesWidth
                }
            }
            return count
        }
        for (const metrics of sizes) {
            if (pieces.every(piece => metrics.advanceWidth(piece.text) <= room) && lines(metrics) <= 3)
                return { "size": metrics.size, "text": title }
        }
        // Even the smallest size is too large: each piece too wide for the card is cut.
        const smallest = sizes[sizes.length - 1]
        let text = ""
        for (const piece of pieces) {
            if (text.length > 0 && piece.spaced)
                text += " "
            text += smallest.advanceWidth(piece.text) <= room ? piece.text
                                                              : smallest.elidedText(piece.text, Qt.ElideRight, room)
        }
        return { "size": smallest.size, "text": text }
    }

    readonly property color tone: {
        switch (narrowModel.card) {
        case "checkIn":
        case "evening":
            return Theme.accent
        case "dayDone":
            return narrowModel.allDone ? Theme.ok : Theme.accent
        default:
            return Theme.categoryColor(narrowModel.category)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 7
        anchors.rightMargin: 7
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        ColumnLayout {
            objectName: "narrowHeader"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
            spacing: 2
            Accessible.role: Accessible.Button
            Accessible.name: Texts.L("sidebar.openDay")

            // The clock fits the strip at every time of day: a wide face shrinks, never cut.
            Text {
                objectName: "narrowClock"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: narrow.width - 14
                text: narrowModel.time
                textFormat: Text.PlainText
                color: Theme.ink
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 17
                font.bold: true
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: narrowModel.date
                textFormat: Text.PlainText
                color: Theme.inkMuted
                horizontalAlignment: Text.AlignHCenter
                Layout.maximumWidth: narrow.width - 14
                font.pixelSize: 11
                font.weight: Font.DemiBold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
            }
            WeatherBadgeMini {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 2
            }

            TapHandler {
                onTapped: Navigation.open("today")
            }
        }

        Rectangle {
            objectName: "narrowCard"
            Accessible.role: narrowModel.card === "checkIn" ? Accessible.Button : Accessible.Grouping
            Accessible.name: narrowModel.card === "checkIn" ? Texts.L("checkin.hint.start") : ""
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 66
            Layout.preferredHeight: cardColumn.implicitHeight + 18
            radius: 18
            color: Qt.alpha(narrow.tone, 0.16)

            ColumnLayout {
                id: cardColumn
                anchors.centerIn: parent
                width: 58
                spacing: 8

                CheckInBadge {
                    visible: narrowModel.card === "checkIn"
                    Layout.alignment: Qt.AlignHCenter
                    size: 48
                }
                Rectangle {
                    objectName: "symbolTop"
                    visible: narrowModel.card === "evening" || (narrowModel.card === "dayDone" && narrowModel.allDone)
                    Layout.alignment: Qt.AlignHCenter
                    width: 48
                    height: 48
                    radius: 24
                    color: Qt.alpha(narrow.tone, 0.16)
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        name: narrowModel.card === "evening" ? "moon.stars.fill" : "checkmark"
                        color: Theme.lighter(narrow.tone, 0.3)
                    }
                }
                ProgressRing {
                    visible: narrowModel.card === "running" || narrowModel.card === "upcoming"
                    Layout.alignment: Qt.AlignHCenter
                    size: 48
                    lineWidth: 5
                    color: narrow.tone
                    progress: narrowModel.progress

                    Text {
                        anchors.centerIn: parent
                        text: narrowModel.centre
                        textFormat: Text.PlainText
                        color: Theme.ink
                        font.pixelSize: narrowModel.smallCentre ? 12 : 15
                        font.bold: true
                    }
                }
                // The title: 11 semibold, at most three lines that break between words only. A
                // title that needs more room shrinks in whole pixels, to no less than 0.65 of its
                // size (8); a word wider than the card even then is cut with an ellipsis, never
                // split or drawn past the card, and a title still longer than three lines ends
                // with one.
                CardTitleMetrics { id: metrics11; size: 11 }
                CardTitleMetrics { id: metrics10; size: 10 }
                CardTitleMetrics { id: metrics9; size: 9 }
                CardTitleMetrics { id: metrics8; size: 8 }
                Text {
                    id: cardLabel
                    objectName: "narrowCardLabel"

                    readonly property string title: {
                        switch (narrowModel.card) {
                        case "checkIn":
                            return Texts.L("checkin.prompt.title")
                        case "evening":
                            return Texts.L("now.evening.eyebrow")
                        default:
                            return narrowModel.title
                        }
                    }
                    // Worked out once per title and width, never per frame.
                    readonly property var fitted: narrow.fitTitle(title, width,
                                                                  [metrics11, metrics10, metrics9, metrics8])

                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: fitted.text
                    color: Qt.lighter(narrow.tone, 1.6)
                    font.pixelSize: fitted.size
                    font.weight: Font.DemiBold
                    wrapMode: Text.WordWrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    Accessible.name: title
                }
                // The running block's done button.
                Rectangle {
                    objectName: "narrowDone"
                    visible: narrowModel.card === "running"
                    Layout.alignment: Qt.AlignHCenter
                    width: 40
                    height: 30
                    radius: 10
                    color: Theme.ink
                    Accessible.role: Accessible.Button
                    Accessible.name: Texts.L("action.doneLabel", [narrowModel.title])
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 12
                        height: 12
                        name: "checkmark"
                        color: Theme.onLight
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: narrowModel.toggleDone(narrowModel.itemId)
                    }
                }
                JokerTokens {
                    visible: narrowModel.card === "evening" && narrowModel.jokers
                    Layout.alignment: Qt.AlignHCenter
                    remaining: FeierabendStatus.jokersRemaining
                    total: FeierabendStatus.jokersTotal
                    size: 7
                }
            }

            // The check-in card records the check-in at once; its menu leads to the form.
            TapHandler {
                enabled: narrowModel.card === "checkIn"
                onTapped: narrowModel.checkInNow()
            }
            TapHandler {
                enabled: narrowModel.card === "checkIn"
                acceptedButtons: Qt.RightButton
                onTapped: adjustMenu.popup()
            }
            Menu {
                id: adjustMenu
                MenuItem {
                    text: Texts.L("checkin.adjust")
                    onTriggered: Navigation.open("checkIn")
                }
            }
        }

        Rectangle {
            objectName: "overdueBadge"
            visible: narrowModel.overdue >= 1
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 22
            Layout.preferredWidth: badgeText.implicitWidth + 16
            radius: 11
            color: Qt.alpha(Theme.overdue, 0.2)

            Accessible.name: Texts.L("sidebar.chip.overdue", [narrowModel.overdue])

            Text {
                id: badgeText
                anchors.centerIn: parent
                text: narrowModel.overdue
                textFormat: Text.PlainText
                color: Theme.alertText
                font.pixelSize: 12
                font.bold: true
            }
        }

        // The whole day as a column of segments, with the end of work marked.
        SegmentBar {
            objectName: "narrowDayBar"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 14
            Layout.fillHeight: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            orientation: SegmentBar.Vertical
            thickness: 14
            items: narrowModel.segments
            now: narrowModel.now
            endMarker: narrowModel.endMarker
        }

        ColumnLayout {
            visible: narrowModel.nextStart !== ""
            Layout.alignment: Qt.AlignHCenter
            spacing: 4

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                width: 8
                height: 8
                radius: 4
                color: Theme.categoryColor(narrowModel.nextCategory)
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: narrowModel.nextStart
                textFormat: Text.PlainText
                color: Theme.inkMuted
                font.pixelSize: 11
            }
        }

        Rectangle {
            objectName: "addButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.07)

            Text {
                anchors.centerIn: parent
                text: "+"
                color: Theme.accent
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
            MouseArea {
                anchors.fill: parent
                Accessible.name: Texts.L("sidebar.add")
                onClicked: SidebarState.requestQuickAdd()
            }
        }
    }

    // The grip mark on the inner edge.
    Rectangle {
        width: 4
        height: 40
        radius: 2
        color: Qt.rgba(1, 1, 1, 0.22)
        anchors.verticalCenter: parent.verticalCenter
        x: SidebarState.dockedLeft ? parent.width - width - 4 : 4
    }
}
