pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Settings

// The sources pane: the task service with its token, the desktop's calendars and to-do lists
// with their switches and folders, and the sources still to come.
InnerCard {
    id: pane
    radius: 22
    fill: Qt.rgba(1, 1, 1, 0.03)
    implicitHeight: column.implicitHeight
    Layout.fillWidth: true

    readonly property SettingsSourcesModel model: sourcesModel

    SettingsSourcesModel {
        id: sourcesModel
        objectName: "sourcesModel"
        state: AppState
        texts: Texts.source
    }

    // One source: its mark, name and line, its state, an optional switch and button.
    component SourceRow: RowLayout {
        id: sourceRow
        property string mark
        property string name
        property string detail
        property string stateText
        property color stateColor: Theme.inkDim
        property bool hasSwitch: false
        property bool switchedOn: false
        property string action
        property bool later: false
        signal switched(bool checked)
        signal acted()

        spacing: 16
        Layout.fillWidth: true
        Layout.leftMargin: 22
        Layout.rightMargin: 22
        Layout.topMargin: 14
        Layout.bottomMargin: 14

        Rectangle {
            width: 36
            height: 36
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.06)
            Text {
                anchors.centerIn: parent
                text: sourceRow.mark
                font.pixelSize: 12
                font.bold: true
                color: Theme.inkSoft
                textFormat: Text.PlainText
            }
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Layout.minimumWidth: 120
            Text {
                text: sourceRow.name
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.ink
                textFormat: Text.PlainText
            }
            Text {
                text: sourceRow.detail
                font.pixelSize: 13
                color: Theme.inkDim
                maximumLineCount: 2
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
        }
        Text {
            objectName: "state"
            text: sourceRow.stateText
            font.pixelSize: 13
            color: sourceRow.stateColor
            textFormat: Text.PlainText
            Layout.leftMargin: 8
        }
        CheckToggle {
            objectName: "switch"
            visible: sourceRow.hasSwitch
            implicitWidth: 18
            checked: sourceRow.switchedOn
            Accessible.name: sourceRow.name
            onToggled: sourceRow.switched(checked)
        }
        GhostButton {
            objectName: "action"
            readonly property bool shown: sourceRow.action.length > 0 || sourceRow.later
            // Always in the row, only narrowed to nothing: the row would not place a button that
            // shows up after its first layout.
            opacity: shown ? 1 : 0
            enabled: shown && !sourceRow.later
            activeFocusOnTab: shown
            text: sourceRow.later ? Texts.LS("settings.sources.later") : sourceRow.action
            implicitHeight: 34
            Layout.preferredWidth: shown ? implicitWidth : 0
            Layout.leftMargin: shown ? 0 : -sourceRow.spacing
            onClicked: sourceRow.acted()
        }
    }

    component Divider: Rectangle {
        color: Theme.borderSoft
        implicitHeight: 1
        Layout.fillWidth: true
    }

    // A calendar kind: its row, and while it is off the hint under it.
    component CalendarBlock: ColumnLayout {
        id: block
        required property SettingsSourcesModel sources
        property string kind
        property string name
        property string detail
        property string hint
        readonly property bool enabledNow: kind === "events" ? block.sources.eventsOn : block.sources.todosOn
        readonly property string access: kind === "events" ? block.sources.eventsAccess : block.sources.todosAccess

        spacing: 0
        Layout.fillWidth: true

        SourceRow {
            objectName: "row_" + block.kind
            mark: block.name.charAt(0).toUpperCase()
            name: block.name
            detail: block.detail
            hasSwitch: true
            switchedOn: block.enabledNow
            stateText: !block.enabledNow ? Texts.LS("settings.sources.off")
                : block.access === "full" ? Texts.LS("settings.sources.connected")
                : block.access === "denied" ? Texts.lookup("Sources", "source.state.denied")
                : Texts.lookup("Sources", "source.state.notConnected")
            stateColor: !block.enabledNow ? Theme.inkDim
                : block.access === "full" ? Theme.okText
                : block.access === "denied" ? Theme.alertText : Theme.inkDim
            action: !block.enabledNow || block.access === "full" ? ""
                : block.access === "denied" ? Texts.LS("settings.sources.openSystem")
                : Texts.LS("settings.sources.allow")
            onSwitched: checked => block.sources.setEnabled(block.kind, checked)
            onActed: block.access === "denied" ? block.sources.chooseAgain(block.kind) : block.sources.requestAccess()
        }
        Text {
            visible: !block.enabledNow
            text: block.hint
            font.pixelSize: 12
            color: Theme.inkDim
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.leftMargin: 74
            Layout.rightMargin: 22
            Layout.bottomMargin: 12
        }
    }

    Connections {
        target: sourcesModel
        function onTokenStored() {
            tokenField.clear()
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        Text {
            text: Texts.LS("settings.sources.title")
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.ink
            textFormat: Text.PlainText
            Layout.margins: 22
            Layout.topMargin: 18
            Layout.bottomMargin: 18
        }
        Divider {}

        ColumnLayout {
            spacing: 10
            Layout.fillWidth: true

            SourceRow {
                objectName: "row_service"
                mark: "Y"
                name: "Yarvo"
                detail: Texts.LS("settings.sources.yarvo.detail")
                stateText: sourcesModel.tokenSaved ? sourcesModel.serviceText
                    : Texts.lookup("Sources", "source.state.notConnected")
                stateColor: sourcesModel.serviceOk ? Theme.okText : Theme.inkDim
                action: sourcesModel.tokenSaved ? Texts.LS("settings.key.remove") : ""
                onActed: sourcesModel.removeToken()
            }
            RowLayout {
                spacing: 10
                Layout.fillWidth: true
                Layout.leftMargin: 74
                Layout.rightMargin: 22
                Layout.bottomMargin: sourcesModel.tokenError.length > 0 ? 0 : 14

                InputField {
                    id: tokenField
                    objectName: "tokenField"
                    implicitHeight: 40
                    Layout.fillWidth: true
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    placeholderText: sourcesModel.tokenSaved ? Texts.LS("settings.key.stored")
                        : Texts.LS("settings.sources.yarvo.placeholder")
                    takesReturn: true
                    onAccepted: sourcesModel.saveToken(text)
                }
                GhostButton {
                    objectName: "saveTokenButton"
                    text: Texts.LS("settings.key.save")
                    implicitHeight: 40
                    // Spaces and tabs alone are no token; a line break is left to the model.
                    enabled: tokenField.text.replace(/^[ \t]+|[ \t]+$/g, "").length > 0
                    onClicked: sourcesModel.saveToken(tokenField.text)
                }
            }
            Text {
                objectName: "tokenError"
                visible: sourcesModel.tokenError.length > 0
                text: sourcesModel.tokenError === "remove" ? Texts.LS("settings.key.removeError")
                    : Texts.LS("settings.key.error")
                font.pixelSize: 12
                color: Theme.alertText
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.leftMargin: 74
                Layout.bottomMargin: 10
            }
        }
        Divider {}
        CalendarBlock {
            sources: sourcesModel
            kind: "events"
            name: Texts.L("source.appleCalendar")
            detail: Texts.LS("settings.sources.calendar.detail")
            hint: Texts.LS("settings.sources.calendar.hint")
        }
        Divider {}
        CalendarBlock {
            sources: sourcesModel
            kind: "todos"
            name: Texts.L("source.appleReminders")
            detail: Texts.LS("settings.sources.reminders.detail")
            hint: Texts.LS("settings.sources.reminders.hint")
        }
        Divider {}
        SourceRow {
            opacity: 0.6
            mark: "G"
            name: Texts.L("source.google")
            detail: Texts.LS("settings.sources.google.detail")
            stateText: Texts.LS("settings.sources.later")
            stateColor: Theme.inkFaint
            later: true
        }
        Divider {}
        SourceRow {
            opacity: 0.6
            mark: "M"
            name: "Gmail"
            detail: Texts.LS("settings.sources.gmail.detail")
            stateText: Texts.LS("settings.sources.later")
            stateColor: Theme.inkFaint
            later: true
        }
    }
}
