import QtQuick
import Kolvexa.Kit
import Kolvexa.Shell

// The start-up card: starting at login, and the first-run introduction once more.
FormCard {
    title: Texts.L("settings.general.startup")

    LaunchAtLoginToggle {}

    GhostButton {
        objectName: "rerunOnboardingButton"
        text: Texts.LO("settings.general.rerun")
        implicitHeight: 38
        onClicked: MainWindowModel.pane = "onboarding"
    }
}
