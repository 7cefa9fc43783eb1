pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Day

// The navigation column: the logo, the areas of the application with their live counts, the
// sources of today's plan and, at the bottom, the mascot in the pose the pane calls for.
InnerCard {
    id: nav

    required property DayViewActions actions
    required property DayViewModel dayModel

    radius: 22
    fill: Theme.white(0.03)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 4

        RowLayout {
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.topMargin: 4
            Layout.bottomMargin: 14
            spacing: 10

            LogoTile { size: 34 }
            Text {
                text: Texts.L("app.name")
                font.pixelSize: 17
                font.bold: true
                color: Theme.ink
                textFormat: Text.PlainText
            }
        }

        NavRow {
            destination: "today"
            label: Texts.L("nav.today")
            count: nav.dayModel.todayCount
        }
        NavRow {
            destination: "week"
            label: Texts.L("nav.week")
        }
        NavRow {
            destination: "routines"
            label: Texts.L("nav.routines")
            count: nav.dayModel.routinesCount
        }
        NavRow {
            destination: "linkedIn"
            label: Texts.L("nav.linkedin")
            count: nav.dayModel.linkedInCount
        }
        NavRow {
            destination: "inbox"
            label: Texts.L("nav.inbox")
            count: nav.dayModel.inboxCount
        }
        NavRow {
            destination: "checkIn"
            label: Texts.LS("nav.checkin")
        }

        ColumnLayout {
            objectName: "sourcesBlock"
            Layout.fillWidth: true
            visible: nav.dayModel.sources.count > 0
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 6
                Layout.topMargin: 14
                Layout.bottomMargin: 2

                EyebrowText {
                    text: Texts.L("nav.sources")
                    color: Theme.inkFaint
                }
                Item { Layout.fillWidth: true }
                SymbolButton {
                    objectName: "sourcesSettings"
                    symbol: "gearshape"
                    symbolSize: 12
                    color: Theme.inkFaint
                    label: Texts.L("sources.settings")
                    onClicked: {
                        if (MainWindowModel.settingsSection !== "sources")
                            MainWindowModel.settingsSection = "sources"
                        nav.actions.showPane("settings")
                    }
                }
            }

            Repeater {
                model: nav.dayModel.sources

                SourceRow {
                    required property string key
                    required property string label
                    required property bool off

                    objectName: "sourceRow-" + key
                    Layout.fillWidth: true
                    source: key
                    sourceLabel: label
                    switchedOff: off
                }
            }
        }

        // The rest of the column; the mascot stands at its bottom when there is room for it.
        Item {
            id: filler
            Layout.fillWidth: true
            Layout.fillHeight: true

            MascotImage {
                objectName: "navMascot"
                readonly property real fit: filler.height >= 124 ? 124 : (filler.height >= 72 ? 72 : 0)
                visible: nav.dayModel.navPose !== "" && fit > 0
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                pose: nav.dayModel.navPose !== "" ? nav.dayModel.navPose : "winkt"
                size: Math.max(fit, 1)
                framed: false
                alive: visible
            }
        }
    }

    component NavRow: RoundedSurface {
        id: row

        required property string destination
        property string label
        property int count: -1
        readonly property bool selected: nav.actions.pane === destination

        objectName: "navRow-" + destination
        Layout.fillWidth: true
        Layout.preferredHeight: 40
        radius: 12
        color: selected ? Theme.white(0.08) : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: label

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12

            Text {
                text: row.label
                font.pixelSize: 14
                font.weight: row.selected ? Font.Bold : Font.Medium
                color: row.selected ? "white" : Theme.inkMuted
                textFormat: Text.PlainText
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "count"
                visible: row.count > 0
                text: row.count
                font.pixelSize: 12
                color: Theme.inkDim
                textFormat: Text.PlainText
            }
        }

        TapHandler {
            onTapped: nav.actions.showPane(row.destination)
        }
    }
}
