import QtQuick

Text {
    id: line

    function show(title) {
        text = title
        let text = title
        other.text = title
        line.text = ""
    }

    textFormat: Text.PlainText

    TextInput {
        id: other
    }
}
