import QtQml
import Kolvexa.Shell
import Kolvexa.Day

// What the parts of the day view do to it: switch panes, keep the quick-add text and submit it.
// The parts take this object rather than the DayView that holds them, so that no file names a
// type that contains it.
QtObject {
    required property DayViewModel model

    // The quick-add field's text; it lives as long as the day view and survives pane switches.
    property string quickText: ""
    readonly property string pane: MainWindowModel.pane

    // Tries the text and clears the field only when the state took it as a task.
    function submitQuickAdd() {
        if (model.submitQuickAdd(quickText))
            quickText = ""
    }

    function showPane(name: string) {
        if (MainWindowModel.pane !== name)
            MainWindowModel.pane = name
    }
}
