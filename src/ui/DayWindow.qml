import QtQuick
import QtQuick.Window
import Kolvexa

// The main window of the day: frameless, with our own window buttons and a bar to drag it by.
// Closing only hides it; the program keeps running and brings it back on request. The window is
// shown by the program once the first pane is chosen.
Window {
    id: dayWindow
    objectName: "day"
    title: Texts.L("app.name")
    width: 1440
    height: 900
    minimumWidth: 1180
    minimumHeight: 740
    flags: Qt.Window | Qt.FramelessWindowHint
    color: Theme.backdrop
    visible: false

    Shortcut {
        sequence: "Ctrl+,"
        context: Qt.ApplicationShortcut
        onActivated: Navigation.open("settings")
    }

    WindowBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        window: dayWindow
    }

    Loader {
        id: pane
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        sourceComponent: MainWindowModel.pane === "settings" ? settingsPane : placeholderPane
    }

    Component {
        id: settingsPane
        SettingsPlaceholder {}
    }

    Component {
        id: placeholderPane
        PanePlaceholder {
            pane: MainWindowModel.pane
        }
    }

    WindowResizeEdges {
        anchors.fill: parent
        window: dayWindow
    }
}
