import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Settings

// The notifications pane: whether the desktop shows our notifications (they announce finished
// agent runs), and the desktop's notification settings where that program is installed.
FormCard {
    id: pane
    title: Texts.L("settings.notifications.title")

    readonly property SettingsNotificationsModel model: notificationsModel

    SettingsNotificationsModel {
        id: notificationsModel
        objectName: "notificationsModel"
        state: AppState
        texts: Texts.source
    }

    Text {
        text: Texts.L("settings.notifications.detail")
        color: Theme.inkDim
        font.pixelSize: 13
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        Layout.fillWidth: true
    }

    RowLayout {
        spacing: 14
        Layout.fillWidth: true

        Text {
            objectName: "statusText"
            text: notificationsModel.status === "on" ? Texts.L("settings.notifications.on")
                : notificationsModel.status === "off" ? Texts.L("settings.notifications.off")
                : Texts.L("settings.notifications.notAsked")
            color: notificationsModel.status === "on" ? Theme.okText : Theme.inkDim
            font.pixelSize: 13
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
        }
        Item { Layout.fillWidth: true }
        GhostButton {
            objectName: "openButton"
            visible: notificationsModel.canOpenSettings
            text: Texts.L("settings.notifications.open")
            implicitHeight: 38
            onClicked: notificationsModel.openSettings()
        }
    }
}
