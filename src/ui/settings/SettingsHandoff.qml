import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Settings

// The agent hook pane: whether Claude Code reports its runs to Kolvexa through our hook, and one
// button that installs or removes it after a confirmation. A failed operation leaves a line
// under the button until the next one succeeds.
FormCard {
    id: pane
    title: Texts.LS("settings.handoff.title")

    readonly property SettingsHandoffModel model: handoffModel

    SettingsHandoffModel {
        id: handoffModel
        objectName: "handoffModel"
        state: AppState
        texts: Texts.source
    }

    Text {
        text: Texts.LS("settings.handoff.detail")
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
            text: handoffModel.installed ? Texts.LS("settings.handoff.installed")
                                         : Texts.LS("settings.handoff.notInstalled")
            color: handoffModel.installed ? Theme.okText : Theme.inkDim
            font.pixelSize: 13
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
        }
        Item { Layout.fillWidth: true }
        GhostButton {
            objectName: "toggleButton"
            text: handoffModel.installed ? Texts.LS("settings.handoff.uninstall") : Texts.LS("settings.handoff.install")
            implicitHeight: 38
            onClicked: confirmDialog.open()
        }
    }

    Text {
        objectName: "errorText"
        visible: handoffModel.failed
        text: Texts.LS("settings.handoff.error")
        color: Theme.alertText
        font.pixelSize: 12
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        Layout.fillWidth: true
    }

    Dialog {
        id: confirmDialog
        objectName: "confirmDialog"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 420
        // The texts follow the status the dialog was opened for.
        property bool removing: false
        onAboutToShow: removing = handoffModel.installed
        title: removing ? Texts.LS("settings.handoff.uninstall.confirm") : Texts.LS("settings.handoff.install.confirm")

        Text {
            width: parent.width
            text: confirmDialog.removing ? Texts.LS("settings.handoff.uninstall.message")
                                         : Texts.LS("settings.handoff.install.message")
            color: Theme.ink
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }

        footer: RowLayout {
            spacing: 10
            Item { Layout.fillWidth: true }
            GhostButton {
                objectName: "confirmButton"
                text: confirmDialog.removing ? Texts.LS("settings.handoff.uninstall") : Texts.LS("settings.handoff.install")
                implicitHeight: 34
                onClicked: {
                    confirmDialog.close()
                    handoffModel.toggle()
                }
            }
            GhostButton {
                objectName: "cancelButton"
                text: Texts.LS("common.cancel")
                implicitHeight: 34
                onClicked: confirmDialog.reject()
            }
            Item { Layout.preferredWidth: 14 }
        }
    }
}
