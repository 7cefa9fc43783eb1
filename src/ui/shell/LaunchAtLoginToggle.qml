import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell

// Whether the program starts at login, as the desktop records it. Read again whenever the
// program becomes active, so a change made elsewhere shows; a failed change says so.
ColumnLayout {
    spacing: 8
    Layout.fillWidth: true

    LaunchAtLoginModel {
        id: loginModel
        objectName: "launchAtLoginModel"
    }

    CheckToggle {
        objectName: "launchAtLoginToggle"
        text: Texts.LO("login.toggle")
        detail: Texts.LO("login.hint")
        checked: loginModel.enabled
        enabled: loginModel.available
        onToggled: loginModel.setEnabled(checked)
        Layout.fillWidth: true
    }

    Text {
        objectName: "launchAtLoginError"
        visible: loginModel.failed
        text: Texts.LO("login.error")
        color: Theme.alertText
        font.pixelSize: 12
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        Layout.fillWidth: true
    }
}
