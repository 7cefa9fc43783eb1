import QtQuick
import QtQuick.Window

// The main window of the day. It only hides on close: the application keeps running.
Window {
    id: dayWindow
    objectName: "day"
    title: "Kolvexa"
    width: 1440
    height: 900
    visible: true
    color: "#14161c"
}
