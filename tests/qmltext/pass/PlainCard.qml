import QtQuick

Rectangle {
    property alias label: inner.text

    Text {
        id: inner
        textFormat: Text.PlainText
    }
}
