import QtQuick

Item {
    Text {
        id: shown
    }
    Binding {
        target: model
        property: "active"
        value: shown.visible
    }
    Binding {
        target: shown
        property: "text"
        value: "Fest"
    }
}
