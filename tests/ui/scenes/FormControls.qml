import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

Item {
    width: 560
    height: 520

    ColumnLayout {
        x: 12; y: 12; width: 536
        spacing: 12

        FormCard {
            objectName: "cardWithTrailing"
            title: "Tageszeiten"
            trailing: "Mo–Fr"

            FieldLabel {
                title: "Name"
                InputField { objectName: "input"; placeholderText: "Routine"; Layout.fillWidth: true }
            }
            RowLayout {
                spacing: 12
                MinuteField { objectName: "smallField"; minutes: 450 }
                MinuteField { objectName: "sleepField"; minutes: 1470; dayStart: 420 }
                MinuteField { objectName: "plainField"; minutes: 1470 }
                MinuteField { objectName: "bigField"; big: true; minutes: 1500 }
                MinuteField { objectName: "lateField"; big: true; minutes: 1430 }
            }
        }

        FormCard {
            objectName: "cardPlain"
            title: "Wochentage"

            WeekdayChips { objectName: "allChips"; emptyMeansAll: true; selection: [] }
            WeekdayChips { objectName: "plainChips"; selection: [] }
            StepperRow {
                objectName: "stepperRow"
                title: "Sitzlimit"
                value: 50
                from: 20
                to: 120
                stepSize: 10
                format: v => Texts.durationText(v * 60)
            }
            GhostButton { text: "Vorlage laden" }
            DateField {
                id: dateField
                objectName: "dateField"
                date: "2026-01-31"
                onPicked: day => dateField.date = day
            }
        }
    }
}
