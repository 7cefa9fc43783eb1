import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell

// What a finished update check has to say: a newer version with a way to its web page, that
// the program is up to date, or why the check failed. Shown in its own small window.
Rectangle {
    id: alert
    signal closeRequested()

    color: Theme.panel
    implicitWidth: 420
    implicitHeight: column.implicitHeight + 48

    readonly property int outcome: AppUpdater.outcome
    readonly property string failureText: {
        switch (AppUpdater.failureKind) {
        case AppUpdater.Redirect: return Texts.LS("settings.updates.failed.redirect")
        case AppUpdater.Status: return Texts.LS("settings.updates.failed.status")
        case AppUpdater.NotAFeed: return Texts.LS("settings.updates.failed.feed")
        default: return Texts.LS("settings.updates.failed.network")
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        Text {
            objectName: "alertTitle"
            Layout.fillWidth: true
            text: alert.outcome === AppUpdater.UpdateAvailable
                  ? Texts.LS("settings.updates.available.title", [AppUpdater.offeredVersion])
                  : alert.outcome === AppUpdater.UpToDate ? Texts.LS("settings.updates.upToDate.title")
                                                          : Texts.LS("settings.updates.failed.title")
            color: Theme.ink
            font.pixelSize: 16
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
        Text {
            Layout.fillWidth: true
            text: alert.outcome === AppUpdater.UpdateAvailable
                  ? Texts.LS("settings.updates.available.body", [AppUpdater.currentVersion])
                  : alert.outcome === AppUpdater.UpToDate ? Texts.LS("settings.updates.upToDate.body", [AppUpdater.currentVersion])
                                                          : alert.failureText
            color: Theme.inkDim
            font.pixelSize: 13
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            GhostButton {
                objectName: "alertCloseButton"
                text: Texts.L("action.close")
                onClicked: alert.closeRequested()
            }
            GhostButton {
                objectName: "openPageButton"
                visible: alert.outcome === AppUpdater.UpdateAvailable
                text: Texts.LS("settings.updates.openPage")
                onClicked: {
                    AppUpdater.openOfferedPage()
                    alert.closeRequested()
                }
            }
        }
    }
}
