pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Onboarding

// What finishing stores, whether the program starts at login (that switch acts at once, as in
// the settings), and where everything is found later.
ColumnLayout {
    id: page

    required property OnboardingModel model

    spacing: 12

    InnerCard {
        objectName: "recapCard"
        Layout.fillWidth: true
        implicitHeight: recapColumn.implicitHeight + 36
        radius: 18
        fill: Theme.white(0.04)

        ColumnLayout {
            id: recapColumn
            anchors.fill: parent
            anchors.margins: 18
            spacing: 10

            Repeater {
                model: page.model.recap

                RowLayout {
                    id: recapRow

                    required property string symbol
                    required property string text

                    spacing: 12

                    SymbolIcon {
                        Layout.preferredWidth: 22
                        Layout.preferredHeight: 16
                        name: recapRow.symbol
                        color: Theme.accentSoft
                    }
                    Text {
                        Layout.fillWidth: true
                        text: recapRow.text
                        font.pixelSize: 14
                        color: Theme.ink
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }
    InnerCard {
        objectName: "loginCard"
        Layout.fillWidth: true
        implicitHeight: loginToggle.implicitHeight + 36
        radius: 18
        fill: Theme.white(0.04)

        LaunchAtLoginToggle {
            id: loginToggle
            anchors.fill: parent
            anchors.margins: 18
        }
    }
    Text {
        Layout.topMargin: 8
        text: Texts.LO("onboarding.done.tour.title")
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: Theme.accentSoft
        textFormat: Text.PlainText
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        OnboardingFeatureCard {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            symbol: "sidebar.right"
            tint: Theme.focus
            title: Texts.L("settings.section.sidebar")
            text: Texts.LO("onboarding.done.tour.sidebar")
        }
        OnboardingFeatureCard {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            symbol: "scope"
            tint: Theme.body
            title: Texts.L("nav.routines")
            text: Texts.LO("onboarding.done.tour.routines")
        }
        OnboardingFeatureCard {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            symbol: "gearshape"
            tint: Theme.sales
            title: Texts.L("nav.settings")
            text: Texts.LO("onboarding.done.tour.settings", [Texts.L("settings.section.sources"),
                           Texts.L("settings.section.blockedApps"), Texts.L("settings.section.dayTimes")])
        }
    }
}
