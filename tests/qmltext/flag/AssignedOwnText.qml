import QtQuick

Text {
    Timer {
        onTriggered: {
            text = model.title
        }
    }
}
