import QtQuick

Item {
    Text {
        id: shown
    }
    Binding {
        target: shown
        property: "text"
        value: model.title
    }
}
