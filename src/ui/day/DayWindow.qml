import QtQuick
import QtQuick.Window
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Day

// The main window of the day: frameless, with our own window buttons on the top bar's centre
// line and its background to drag it by. Closing only hides it; the program keeps running and
// brings it back on request. The day's content exists only while the window is shown, so a
// closed window holds no scene. The window is shown by the program once the first pane is chosen.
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

    onVisibleChanged: {
        if (!visible)
            releaseResources()
    }

    Shortcut {
        sequence: "Ctrl+,"
        context: Qt.ApplicationShortcut
        onActivated: Navigation.open("settings")
    }

    Item {
        id: frame
        anchors.fill: parent

        Loader {
            id: content
            objectName: "dayContent"
            anchors.fill: parent
            active: dayWindow.visible
            sourceComponent: DayView {}
        }

        DayWindowChrome {
            anchors.fill: parent
            window: dayWindow
        }
    }

    WindowResizeEdges {
        anchors.fill: parent
        window: dayWindow
    }
}
