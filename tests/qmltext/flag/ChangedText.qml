import QtQuick

Item {
    Text {
        id: shown
    }
    states: State {
        name: "named"
        PropertyChanges {
            shown.text: model.title
        }
    }
}
