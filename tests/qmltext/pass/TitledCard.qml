import QtQuick

// Hands its label to a text that shows rich text.
Rectangle {
    property alias label: inner.text

    Text {
        id: inner
    }
}
