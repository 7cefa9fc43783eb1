pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Onboarding

// Calendar, to-dos and window control: each with its status and the one action that moves it
// forward. Statuses are read on show, on the planner's changes and when the window comes back
// to the front, which is when a change made elsewhere shows.
ColumnLayout {
    id: page

    spacing: 10

    OnboardingPermissionsModel {
        id: permissions
        objectName: "permissionsModel"
        texts: Texts.source
    }

    Connections {
        target: page.Window.window
        function onActiveChanged() {
            if (page.Window.window && page.Window.window.active)
                permissions.refresh()
        }
    }

    Repeater {
        model: permissions.rows

        InnerCard {
            id: permissionRow

            required property string key
            required property string symbol
            required property string name
            required property string line
            required property string status
            required property string badge
            required property string action

            objectName: "permission." + key
            Layout.fillWidth: true
            implicitHeight: Math.max(rowLayout.implicitHeight, 40) + 32
            radius: 18
            fill: Theme.white(0.04)

            RowLayout {
                id: rowLayout
                anchors.fill: parent
                anchors.margins: 16
                spacing: 16

                RoundedSurface {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: 12
                    color: Theme.white(0.06)

                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        name: permissionRow.symbol
                        color: Theme.inkSoft
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3

                    Text {
                        Layout.fillWidth: true
                        text: permissionRow.name
                        font.pixelSize: 15
                        font.bold: true
                        color: Theme.ink
                        textFormat: Text.PlainText
                    }
                    Text {
                        Layout.fillWidth: true
                        text: permissionRow.line
                        font.pixelSize: 13
                        color: Theme.inkDim
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                }
                RoundedSurface {
                    objectName: "badge"
                    Layout.leftMargin: 8
                    Layout.preferredHeight: 24
                    Layout.preferredWidth: badgeText.implicitWidth + 20
                    radius: 12
                    color: permissionRow.status === "granted" ? Qt.rgba(Theme.ok.r, Theme.ok.g, Theme.ok.b, 0.14)
                                                              : Theme.white(0.14)

                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: permissionRow.badge
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: permissionRow.status === "granted" ? Theme.okText
                             : permissionRow.status === "denied" ? Theme.alertText : Theme.inkFaint
                        textFormat: Text.PlainText
                    }
                }
                GhostButton {
                    objectName: "permissionButton"
                    visible: permissionRow.action !== ""
                    implicitHeight: 34
                    text: permissionRow.action
                    onClicked: permissions.act(permissionRow.key)
                }
            }
        }
    }
}
