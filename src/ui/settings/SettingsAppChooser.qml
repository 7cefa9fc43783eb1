pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit

// Our own chooser of installed applications: a search line over the list of { id, name }; a
// click chooses one and closes it.
T.Popup {
    id: chooser

    property var apps: []
    property string search: ""
    signal chosen(string appId)

    readonly property var shown: {
        const needle = search.trim().toLowerCase()
        return needle.length === 0 ? apps
             : apps.filter(app => app.name.toLowerCase().indexOf(needle) >= 0 || app.id.toLowerCase().indexOf(needle) >= 0)
    }

    objectName: "appChooser"
    modal: true
    padding: 12
    implicitWidth: 360
    implicitHeight: 420
    onOpened: search = ""

    background: Rectangle {
        radius: 14
        color: Theme.panel
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    contentItem: ColumnLayout {
        spacing: 8

        Text {
            text: Texts.LS("settings.blocked.choose")
            color: Theme.ink
            font.pixelSize: 14
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
        }
        InputField {
            objectName: "appChooserSearch"
            placeholderText: Texts.LS("settings.blocked.chooser.search")
            Layout.fillWidth: true
            onTextEdited: chooser.search = text
        }
        ListView {
            objectName: "appChooserList"
            clip: true
            model: chooser.shown
            Layout.fillWidth: true
            Layout.fillHeight: true
            delegate: SettingsMenuEntry {
                required property var modelData
                width: ListView.view ? ListView.view.width : 0
                text: modelData.name
                onClicked: {
                    chooser.close()
                    chooser.chosen(modelData.id)
                }
            }
        }
        Text {
            visible: chooser.shown.length === 0
            text: Texts.LS("settings.blocked.chooser.empty")
            color: Theme.inkDim
            font.pixelSize: 12
            textFormat: Text.PlainText
        }
        GhostButton {
            text: Texts.LS("settings.blocked.chooser.cancel")
            implicitHeight: 32
            Layout.alignment: Qt.AlignRight
            onClicked: chooser.close()
        }
    }
}
