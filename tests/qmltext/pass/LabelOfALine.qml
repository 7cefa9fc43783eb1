import QtQuick

Item {
    RichLabel {
        text: model.title
        textFormat: Text.PlainText
    }
    PlainLabel {
        text: model.title
    }
    RichLabel {
        text: "Fest"
    }
}
