import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Settings

// The interface language: the system's, German or English. The running interface keeps its
// language; a hint says so while the choice differs from the one the pane was opened with.
FormCard {
    id: card

    property SettingsViewModel settingsView

    title: Texts.LS("settings.language")

    SettingsLanguageModel {
        id: languageModel
        objectName: "languageModel"
        state: AppState
        texts: Texts.source
        launchLanguage: card.settingsView ? card.settingsView.launchLanguage : ""
    }

    MenuPicker {
        objectName: "languagePicker"
        model: languageModel.choices
        chosenValue: languageModel.language
        onActivated: languageModel.choose(currentValue)
    }

    Text {
        objectName: "restartHint"
        visible: languageModel.restartHint
        text: Texts.LS("settings.language.restart")
        color: Theme.accentSoft
        font.pixelSize: 12
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        Layout.fillWidth: true
    }
}
