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

    readonly property color tone: {
        switch (narrowModel.card) {
        case "checkIn":
        case "evening":
            return Theme.accent
        case "dayDone":
            return Theme.ok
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
                    visible: narrowModel.card === "evening" || narrowModel.card === "dayDone"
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
                // Lines break between words only; a word wider than the card makes the whole
                // label smaller instead of breaking inside it.
                FontMetrics {
                    id: labelMetrics
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "narrowCardLabel"
                    readonly property real widestWord: text.split(/[\s\-\u2010-\u2014/]+/).reduce(
                        (widest, word) => Math.max(widest, labelMetrics.advanceWidth(word)), 0)

                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: {
                        switch (narrowModel.card) {
                        case "checkIn":
                            return Texts.L("checkin.prompt.title")
                        case "evening":
                            return Texts.L("now.evening.eyebrow")
                        case "dayDone":
                            return Texts.L("sidebar.narrow.done")
                        default:
                            return narrowModel.title
                        }
                    }
                    color: Qt.lighter(narrow.tone, 1.6)
                    font.pixelSize: widestWord > width && width > 0
                                    ? Math.max(6, Math.floor(11 * (width - 1) / widestWord)) : 11
                    font.weight: Font.DemiBold
                    wrapMode: Text.WordWrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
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
