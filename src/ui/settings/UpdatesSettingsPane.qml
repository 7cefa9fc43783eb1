import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Settings

// The updates section of the settings: the running version, the last check, the two options and
// a check on request. A thin view over the updater: the options live there and are read back
// after every change and whenever the updater's ability to check changes.
FormCard {
    id: pane
    title: Texts.LS("settings.updates.title")
    enabled: AppUpdater.started

    property bool autoCheck: false
    property bool autoInstall: false
    property var lastCheck: null

    readonly property string lastCheckText: {
        if (!lastCheck)
            return Texts.LS("settings.updates.never")
        const locale = Qt.locale(Texts.effectiveLanguage)
        const when = lastCheck.toLocaleDateString(locale, Locale.ShortFormat) + " "
                   + lastCheck.toLocaleTimeString(locale, Locale.ShortFormat)
        return Texts.LS("settings.updates.lastCheck", [when])
    }

    function refresh() {
        autoCheck = AppUpdater.started && AppUpdater.automaticChecks
        autoInstall = AppUpdater.started && AppUpdater.automaticDownloads
        const last = AppUpdater.lastCheck
        lastCheck = AppUpdater.started && last && !isNaN(last.getTime()) ? last : null
    }

    Component.onCompleted: refresh()
    Connections {
        target: AppUpdater
        function onCanCheckChanged() { pane.refresh() }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4

        Text {
            objectName: "versionLine"
            text: Texts.LS("settings.updates.version", [AppUpdater.currentVersion || "?", AppUpdater.currentBuild || "?"])
            color: Theme.ink
            font.pixelSize: 14
            textFormat: Text.PlainText
        }
        Text {
            objectName: "lastCheckLine"
            text: pane.lastCheckText
            color: Theme.inkDim
            font.pixelSize: 12
            textFormat: Text.PlainText
        }
    }

    CheckToggle {
        objectName: "autoCheckBox"
        text: Texts.LS("settings.updates.autoCheck")
        font.pixelSize: 14
        checked: pane.autoCheck
        onToggled: {
            AppUpdater.automaticChecks = checked
            pane.refresh()
        }
    }

    CheckToggle {
        objectName: "autoInstallBox"
        text: Texts.LS("settings.updates.autoInstall")
        font.pixelSize: 14
        enabled: pane.autoCheck
        checked: pane.autoInstall
        onToggled: {
            AppUpdater.automaticDownloads = checked
            pane.refresh()
        }
    }

    GhostButton {
        objectName: "checkNowButton"
        text: Texts.LS("settings.updates.checkNow")
        implicitHeight: 38
        enabled: AppUpdater.canCheck
        onClicked: AppUpdater.checkForUpdates()
    }

    Text {
        objectName: "offLine"
        visible: !AppUpdater.started
        text: Texts.LS("settings.updates.off")
        color: Theme.inkDim
        font.pixelSize: 12
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
        textFormat: Text.PlainText
    }
}
