import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Settings
import Kolvexa.Onboarding

// The first-run wizard: the progress row, the page of the current step under its heading, and
// the buttons. Answers stay in the model's draft until the last page's finish button.
Item {
    id: view

    readonly property OnboardingModel model: wizard

    OnboardingModel {
        id: wizard
        objectName: "onboardingModel"
        state: AppState
        texts: Texts.source
        openingStep: MainWindowModel.onboardingStep
    }

    // Return is the main button on every page, except where a field does something of its own
    // with it: a key field saves (it claims the key itself), a text area breaks the line.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: !(view.Window.activeFocusItem instanceof TextEdit)
        onActivated: wizard.proceed()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        anchors.topMargin: 32
        anchors.bottomMargin: 32
        spacing: 24

        RowLayout {
            objectName: "progressRow"
            Layout.fillWidth: true
            spacing: 12

            LogoTile {
                size: 30
            }
            Text {
                text: Texts.L("app.name")
                font.pixelSize: 17
                font.bold: true
                color: Theme.ink
                textFormat: Text.PlainText
            }
            Item {
                Layout.fillWidth: true
            }
            OnboardingProgress {
                objectName: "stepCapsules"
                current: wizard.stepIndex
                count: wizard.stepCount
                label: wizard.progressLabel
            }
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: pageColumn.implicitHeight + 4
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: pageColumn
                x: 2
                y: 2
                width: Math.min(860, scroller.width - 4)
                spacing: 22

                RowLayout {
                    objectName: "heading"
                    Layout.fillWidth: true
                    spacing: 24

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBottom
                        spacing: 10

                        Text {
                            objectName: "eyebrow"
                            Layout.fillWidth: true
                            text: wizard.eyebrow
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: Theme.accentSoft
                            textFormat: Text.PlainText
                        }
                        Text {
                            objectName: "stepTitle"
                            Layout.fillWidth: true
                            text: wizard.title
                            font.pixelSize: 40
                            font.bold: true
                            font.letterSpacing: -1
                            color: Theme.ink
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                        }
                        Text {
                            Layout.fillWidth: true
                            text: wizard.subtitle
                            font.pixelSize: 15
                            color: Theme.inkMuted
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                        }
                    }
                    MascotImage {
                        objectName: "mascot"
                        visible: wizard.step === "welcome" || wizard.step === "done"
                        Layout.alignment: Qt.AlignBottom
                        size: 150
                        framed: false
                        // Its breath runs all day long, so it moves only while the window is in
                        // front; behind another window the page draws nothing.
                        alive: view.Window.active
                        pose: wizard.step === "done" ? "ziel" : "winkt"
                    }
                }

                Loader {
                    objectName: "page"
                    Layout.fillWidth: true
                    sourceComponent: {
                        switch (wizard.step) {
                        case "welcome": return welcomePage
                        case "times": return timesPage
                        case "routines": return routinesPage
                        case "goal": return goalPage
                        case "apps": return appsPage
                        case "permissions": return permissionsPage
                        case "ai": return aiPage
                        case "done": return donePage
                        }
                        return null
                    }
                }
            }
        }

        // Back at the left; skip beside the main button at the right.
        Item {
            objectName: "footer"
            Layout.fillWidth: true
            implicitHeight: 44

            GhostButton {
                objectName: "backButton"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: wizard.backShown
                implicitHeight: 44
                text: Texts.LO("onboarding.back")
                onClicked: wizard.move(-1)
            }
            GhostButton {
                objectName: "skipButton"
                anchors.right: mainButton.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                visible: wizard.skipShown
                implicitHeight: 44
                text: Texts.LO("onboarding.skip")
                onClicked: wizard.skip()
            }
            SolidStyleButton {
                id: mainButton
                objectName: "mainButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 220
                height: 44
                radius: 13
                text: wizard.mainTitle
                onClicked: wizard.proceed()
            }
        }
    }

    Component {
        id: welcomePage
        OnboardingWelcomePage {}
    }
    Component {
        id: timesPage
        OnboardingTimesPage {
            model: wizard // qmllint disable unqualified
        }
    }
    Component {
        id: routinesPage
        OnboardingRoutinesPage {
            model: wizard // qmllint disable unqualified
        }
    }
    Component {
        id: goalPage
        OnboardingGoalPage {
            model: wizard // qmllint disable unqualified
        }
    }
    Component {
        id: appsPage
        OnboardingAppsPage {
            model: wizard // qmllint disable unqualified
        }
    }
    Component {
        id: permissionsPage
        OnboardingPermissionsPage {}
    }
    // The settings' own pane: what it changes is stored at once, as there, and stays whether
    // the wizard is finished, skipped past or left.
    Component {
        id: aiPage
        SettingsAI {}
    }
    Component {
        id: donePage
        OnboardingDonePage {
            model: wizard // qmllint disable unqualified
        }
    }
}
