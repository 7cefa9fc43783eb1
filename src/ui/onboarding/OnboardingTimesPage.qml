import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Onboarding

// The day times and the workdays of the draft.
ColumnLayout {
    id: page

    required property OnboardingModel model

    spacing: 18

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        OnboardingTimeCard {
            objectName: "wakeCard"
            Layout.fillWidth: true
            title: Texts.LO("onboarding.times.wake")
            minutes: page.model.wakeDefault
            onModified: page.model.wakeDefault = minutes
        }
        OnboardingTimeCard {
            Layout.fillWidth: true
            title: Texts.LO("onboarding.times.workStart")
            minutes: page.model.workStart
            onModified: page.model.workStart = minutes
        }
        OnboardingTimeCard {
            Layout.fillWidth: true
            title: Texts.LO("onboarding.times.workEnd")
            minutes: page.model.workEnd
            onModified: page.model.workEnd = minutes
        }
        OnboardingTimeCard {
            Layout.fillWidth: true
            title: Texts.LO("onboarding.times.sleep")
            minutes: page.model.sleepDefault
            onModified: page.model.sleepDefault = minutes
        }
    }
    ColumnLayout {
        spacing: 8

        Text {
            text: Texts.LS("settings.day.workdays")
            font.pixelSize: 13
            color: Theme.inkDim
            textFormat: Text.PlainText
        }
        WeekdayChips {
            objectName: "workdayChips"
            selection: page.model.workdays
            emptyMeansAll: false
            onSelectionModified: page.model.workdays = selection
        }
    }
    Text {
        Layout.fillWidth: true
        text: Texts.LO("onboarding.times.hint")
        font.pixelSize: 13
        color: Theme.inkDim
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
}
