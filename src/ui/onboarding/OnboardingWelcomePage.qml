import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Onboarding

// What the program does, in three cards.
ColumnLayout {
    spacing: 10

    OnboardingFeatureCard {
        Layout.fillWidth: true
        symbol: "calendar"
        tint: Theme.focus
        title: Texts.LO("onboarding.welcome.plan.title")
        text: Texts.LO("onboarding.welcome.plan.text")
    }
    OnboardingFeatureCard {
        Layout.fillWidth: true
        symbol: "figure.walk"
        tint: Theme.body
        title: Texts.LO("onboarding.welcome.breaks.title")
        text: Texts.LO("onboarding.welcome.breaks.text")
    }
    OnboardingFeatureCard {
        Layout.fillWidth: true
        symbol: "lock"
        tint: Theme.sales
        title: Texts.LO("onboarding.welcome.evening.title")
        text: Texts.LO("onboarding.welcome.evening.text")
    }
}
