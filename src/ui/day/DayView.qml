import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Day
import Kolvexa.Contacts

// The whole content of the day window: the top bar, the navigation column with the areas of the
// application, the day's sources and the mascot, and one pane. It is the only place that decides
// which pane shows for which destination; every control changes the pane only by assigning
// MainWindowModel.pane.
Item {
    id: dayView
    objectName: "dayView"

    // The quick-add field's text; it lives as long as the day view and survives pane switches.
    property alias quickText: viewActions.quickText
    readonly property string pane: MainWindowModel.pane
    readonly property bool onboarding: pane === "onboarding"

    implicitWidth: 1440
    implicitHeight: 900

    DayViewModel {
        id: frameModel
        objectName: "dayViewModel"
        state: AppState
        texts: Texts.source
        pane: dayView.pane
        settingsSection: MainWindowModel.settingsSection
        hotKeyRegistered: MainWindowModel.hotKeyRegistered
        hotKey: MainWindowModel.hotKey
    }

    DayViewActions {
        id: viewActions
        model: frameModel
    }

    DayBackdrop {
        anchors.fill: parent
        tinted: true
        base: Theme.backdrop
        veil: Theme.panel
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        DayTopBar {
            objectName: "topBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 46
            opacity: dayView.onboarding ? 0 : 1
            enabled: !dayView.onboarding
            actions: viewActions
            dayModel: frameModel
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 12

            DayNavigation {
                objectName: "navigation"
                visible: !dayView.onboarding
                Layout.preferredWidth: 220
                Layout.fillHeight: true
                actions: viewActions
                dayModel: frameModel
            }

            Loader {
                id: paneLoader
                objectName: "pane"
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: dayView.pane === "today" ? todayPane
                               : dayView.pane === "inbox" ? inboxPane
                               : dayView.pane === "linkedIn" ? linkedInPane : areaPanes
            }
        }
    }

    // The panes are components a Loader makes; they read the view by its id. Qt 6.4 cannot bind
    // them to this file (`pragma ComponentBehavior: Bound`: "Cannot instantiate bound component
    // outside its creation context"), so qmllint calls those reads unqualified; each is marked.
    Component {
        id: todayPane

        RowLayout {
            objectName: "todayPane"
            spacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                spacing: 12

                DayHero {
                    objectName: "hero"
                    Layout.fillWidth: true
                    dayModel: frameModel // qmllint disable unqualified
                }

                DayTimeline {
                    objectName: "timeline"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
            }

            DayAside {
                objectName: "aside"
                Layout.preferredWidth: 340
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
            }
        }
    }

    // Loaded by its address too, with the review's parts it is drawn with.
    Component {
        id: inboxPane

        Loader {
            source: "PlannerLogView.qml"
            onLoaded: item.objectName = "plannerLog"
        }
    }

    // A new list view each time the pane opens: leaving it forgets the filter and the skips.
    Component {
        id: linkedInPane

        LinkedInListView {
            objectName: "linkedInPane"
            path: frameModel.listPath // qmllint disable unqualified
        }
    }

    // The other areas' panes come from a file of their own, loaded by its address: the day
    // window on its today pane neither compiles nor holds their forms and reviews.
    Component {
        id: areaPanes

        Loader {
            source: "DayAreaPanes.qml"
        }
    }
}
