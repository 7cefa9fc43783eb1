import QtQuick
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Settings
import Kolvexa.CheckIn
import Kolvexa.Weekly
import Kolvexa.Onboarding

// The panes of the other areas, each on a card where the pane is carded. The day view loads this
// file by its address when one of these panes first opens, so that the day window on its today
// pane neither compiles nor holds the forms, the routines and the weekly review.
Item {
    id: areas

    readonly property string pane: MainWindowModel.pane
    readonly property bool carded: pane === "settings" || pane === "onboarding"

    InnerCard {
        anchors.fill: parent
        visible: areas.carded
        radius: 22
        fill: Theme.white(0.03)
    }
    // A fresh form each time the pane opens: leaving it forgets the answers.
    Loader {
        objectName: "checkInPane"
        anchors.fill: parent
        active: areas.pane === "checkIn"
        sourceComponent: CheckInView {
            onFinished: MainWindowModel.pane = "today"
        }
    }
    // The wizard's draft lives as long as the pane: leaving it forgets the answers.
    Loader {
        objectName: "onboardingPane"
        anchors.fill: parent
        active: areas.pane === "onboarding"
        sourceComponent: OnboardingView {}
    }
    // The open editor and the typed title live as long as the pane.
    Loader {
        objectName: "routinesPane"
        anchors.fill: parent
        anchors.margins: 16
        active: areas.pane === "routines"
        sourceComponent: RoutinesPane {}
    }
    Loader {
        objectName: "weekPane"
        anchors.fill: parent
        active: areas.pane === "week"
        sourceComponent: WeeklyReview {
            onPlanNextWeek: MainWindowModel.pane = "today"
        }
    }
    Loader {
        objectName: "settingsPane"
        anchors.fill: parent
        anchors.margins: 1
        clip: true
        active: areas.pane === "settings"
        sourceComponent: SettingsView {}
    }
}
