pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Sidebar

// The small floating card over the wide sidebar's chips: what needs a decision (overdue or
// undated work), the first four rows with the decisions each row offers, then the way to the
// day window and the tidy-up of the whole day.
RoundedSurface {
    id: list

    property bool undated: false
    readonly property OverdueListModel model: listModel

    objectName: "overdueList"
    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: Theme.panel
    borderColor: undated ? Theme.border : Qt.alpha(Theme.overdue, 0.35)
    borderWidth: 1

    OverdueListModel {
        id: listModel
        objectName: "overdueListModel"
        state: AppState
        texts: Texts.source
        sidebar: SidebarState
        undated: list.undated
    }

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: list.width - 24
        spacing: 12

        ColumnLayout {
            spacing: 3
            EyebrowText {
                text: Texts.L(list.undated ? "sidebar.undated.title" : "sidebar.overdue.title")
                color: list.undated ? Theme.inkSoft : Theme.alertText
            }
            Text {
                Layout.fillWidth: true
                text: Texts.L(list.undated ? "sidebar.undated.lead" : "sidebar.overdue.lead")
                font.pixelSize: 11
                color: Theme.inkDim
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }

        Repeater {
            model: listModel.rows

            ColumnLayout {
                id: row

                required property string key
                required property string title
                required property string time
                required property bool canLater
                required property bool canTomorrow
                required property bool canStartNow
                required property bool canDrop
                required property bool picking

                objectName: "overdueRow-" + key
                Layout.fillWidth: true
                spacing: 7

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Rectangle {
                        width: 4
                        height: 28
                        radius: 2
                        color: list.undated ? Theme.inkFaint : Theme.overdue
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            Layout.fillWidth: true
                            text: row.title
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: Theme.ink
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                        }
                        Text {
                            Layout.fillWidth: true
                            text: row.time
                            font.pixelSize: 11
                            color: Theme.inkDim
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                    }
                    Item {
                        objectName: "dropButton"
                        visible: row.canDrop
                        Layout.preferredWidth: 26
                        Layout.preferredHeight: 26
                        Accessible.role: Accessible.Button
                        Accessible.name: Texts.L("action.dropLabel", [row.title])

                        SymbolIcon {
                            anchors.centerIn: parent
                            width: 12
                            height: 12
                            name: "trash"
                            color: Theme.inkDim
                        }
                        MouseArea {
                            id: dropArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: listModel.drop(row.key)
                        }
                        PlainToolTip {
                            visible: dropArea.containsMouse
                            text: Texts.L("decision.drop")
                        }
                    }
                }

                Flow {
                    Layout.fillWidth: true
                    spacing: 5

                    Repeater {
                        model: row.picking ? listModel.startMinutes : []

                        SidebarPill {
                            required property int modelData
                            objectName: "minutes-" + modelData
                            text: Texts.L("sidebar.overdue.minutes", [modelData])
                            label: Texts.L("action.startNowLabel", [row.title, modelData])
                            onClicked: listModel.startNow(row.key, modelData)
                        }
                    }
                    Item {
                        objectName: "cancelPick"
                        visible: row.picking
                        width: 24
                        height: 26
                        Accessible.role: Accessible.Button
                        Accessible.name: Texts.L("action.cancel")
                        SymbolIcon {
                            anchors.centerIn: parent
                            width: 10
                            height: 10
                            name: "xmark"
                            color: Theme.inkDim
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: listModel.cancelPick()
                        }
                    }
                    SidebarPill {
                        objectName: "startNow"
                        visible: !row.picking && row.canStartNow
                        text: Texts.L("action.startNow")
                        onClicked: listModel.pickStart(row.key)
                    }
                    SidebarPill {
                        objectName: "later"
                        visible: !row.picking && row.canLater
                        text: Texts.L(list.undated ? "decision.today" : "action.laterToday")
                        label: Texts.L("action.laterTodayLabel", [row.title])
                        onClicked: listModel.later(row.key)
                    }
                    SidebarPill {
                        objectName: "tomorrow"
                        visible: !row.picking && row.canTomorrow
                        text: Texts.L("action.tomorrow")
                        label: Texts.L("action.tomorrowLabel", [row.title])
                        onClicked: listModel.tomorrow(row.key)
                    }
                    SidebarPill {
                        objectName: "done"
                        visible: !row.picking
                        primary: true
                        text: Texts.L("action.done")
                        label: Texts.L("action.doneLabel", [row.title])
                        onClicked: listModel.done(row.key)
                    }
                }
            }
        }

        Text {
            objectName: "moreLine"
            visible: listModel.more !== ""
            text: listModel.more
            font.pixelSize: 11
            color: Theme.inkDim
            textFormat: Text.PlainText
        }

        RowLayout {
            Layout.fillWidth: true

            Text {
                objectName: "openDay"
                text: Texts.L("sidebar.overdue.openDay")
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Theme.accentSoft
                textFormat: Text.PlainText
                Accessible.role: Accessible.Button
                Accessible.name: text
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Navigation.open("today")
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 8
            }
            SidebarPill {
                id: tidy
                objectName: "tidyUp"
                primary: true
                text: Texts.L("sidebar.tidyUp")
                onClicked: listModel.tidyUp()

                HoverHandler {
                    id: tidyHover
                }
                PlainToolTip {
                    visible: tidyHover.hovered
                    text: Texts.L("sidebar.tidyUp.help")
                }
            }
        }
    }
}
