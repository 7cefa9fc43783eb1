import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Settings

// The daily card: the morning check-in, today as a sick day, and the workdays.
FormCard {
    title: Texts.L("settings.general.daily")

    SettingsDailyModel {
        id: dailyModel
        objectName: "dailyModel"
        state: AppState
        texts: Texts.source
    }

    CheckToggle {
        objectName: "checkInSwitch"
        text: Texts.LS("settings.day.checkIn")
        font.pixelSize: 14
        checked: dailyModel.dailyCheckIn
        onToggled: dailyModel.setDailyCheckIn(checked)
        Layout.fillWidth: true
    }

    CheckToggle {
        objectName: "sickSwitch"
        text: Texts.LS("settings.day.sick")
        font.pixelSize: 14
        checked: dailyModel.sick
        onToggled: dailyModel.setSick(checked)
        Layout.fillWidth: true
    }

    ColumnLayout {
        spacing: 8

        Text {
            text: Texts.LS("settings.day.workdays")
            color: Theme.inkDim
            font.pixelSize: 13
            textFormat: Text.PlainText
        }
        WeekdayChips {
            objectName: "workdayChips"
            selection: dailyModel.workdays
            emptyMeansAll: false
            onSelectionModified: dailyModel.setWorkdays(selection)
        }
    }
}
