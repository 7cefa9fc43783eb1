pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Settings

// The default wake and sleep times and the working day, each a time of day as stored: a time
// past midnight shows its clock time, and a picked time is stored within the day.
FormCard {
    title: Texts.LS("settings.day.title")

    SettingsNumbersModel {
        id: timesModel
        objectName: "dayTimesModel"
        state: AppState
        texts: Texts.source
    }

    GridLayout {
        Layout.alignment: Qt.AlignHCenter
        columns: 2
        columnSpacing: 14
        rowSpacing: 14

        Repeater {
            model: [
                { field: "wakeDefault", key: "settings.day.wake" },
                { field: "workStart", key: "settings.day.workStart" },
                { field: "workEnd", key: "settings.day.workEnd" },
                { field: "sleepDefault", key: "settings.day.sleep" }
            ]

            delegate: FieldLabel {
                id: cell

                required property var modelData

                title: Texts.LS(modelData.key)

                MinuteField {
                    objectName: "time_" + cell.modelData.field
                    minutes: timesModel.values[cell.modelData.field] ?? 0
                    onModified: timesModel.set(cell.modelData.field, minutes)
                }
            }
        }
    }
}
