import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Settings

// How the day guides from block to block: the block-start countdown, the banner's lead time,
// hard mode, the sitting limit, the jokers and the postpone limit.
FormCard {
    id: card

    title: Texts.LS("settings.transition.title")

    readonly property var values: transitionsModel.values

    SettingsNumbersModel {
        id: transitionsModel
        objectName: "transitionsModel"
        state: AppState
        texts: Texts.source
    }

    ColumnLayout {
        spacing: 8
        Layout.fillWidth: true

        RowLayout {
            Layout.fillWidth: true
            Text {
                text: Texts.LS("settings.transition.overlay")
                color: Theme.inkDim
                font.pixelSize: 13
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
            Text {
                objectName: "overlayValue"
                text: Texts.LS("settings.seconds", [Math.round(overlaySlider.value)])
                color: Theme.ink
                font.pixelSize: 13
                font.weight: Font.DemiBold
                textFormat: Text.PlainText
            }
        }
        Slider {
            id: overlaySlider
            objectName: "overlaySlider"
            from: 3
            to: 20
            stepSize: 1
            palette.dark: Theme.accent
            value: card.values.overlaySeconds ?? 8
            Layout.fillWidth: true
            onMoved: transitionsModel.set("overlaySeconds", value)
        }
    }

    FieldLabel {
        title: Texts.LS("settings.transition.banner")

        MenuPicker {
            objectName: "bannerPicker"
            model: [
                { value: 0, text: Texts.LS("settings.banner.none") },
                { value: 2, text: Texts.LS("settings.banner.before", [2]) },
                { value: 5, text: Texts.LS("settings.banner.before", [5]) },
                { value: 10, text: Texts.LS("settings.banner.before", [10]) }
            ]
            chosenValue: card.values.bannerMinutesBefore
            onActivated: transitionsModel.set("bannerMinutesBefore", currentValue)
        }
    }

    CheckToggle {
        objectName: "hardModeSwitch"
        text: Texts.LS("settings.transition.hardMode")
        font.pixelSize: 14
        checked: card.values.hardMode ?? false
        onToggled: transitionsModel.set("hardMode", checked)
        Layout.fillWidth: true
    }

    StepperRow {
        objectName: "sittingRow"
        title: Texts.LS("settings.transition.sitting")
        value: card.values.sittingLimitMinutes ?? 0
        from: 30
        to: 240
        stepSize: 15
        format: function (v) { return Texts.LS("duration.minutes", [v]) }
        onModified: transitionsModel.set("sittingLimitMinutes", value)
    }
    StepperRow {
        objectName: "jokersRow"
        title: Texts.LS("settings.transition.jokers")
        value: card.values.jokersPerDay ?? 0
        from: 0
        to: 5
        onModified: transitionsModel.set("jokersPerDay", value)
    }
    StepperRow {
        objectName: "jokerMinutesRow"
        title: Texts.LS("settings.transition.jokerMinutes")
        value: card.values.jokerMinutes ?? 0
        from: 5
        to: 60
        stepSize: 5
        format: function (v) { return Texts.LS("duration.minutes", [v]) }
        onModified: transitionsModel.set("jokerMinutes", value)
    }
    StepperRow {
        objectName: "postponeRow"
        title: Texts.LS("settings.transition.postpone")
        value: card.values.postponeLimit ?? 0
        from: 1
        to: 10
        onModified: transitionsModel.set("postponeLimit", value)
    }
}
