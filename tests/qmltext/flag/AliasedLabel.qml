import QtQuick

Item {
    TitledCard {
        label: model.title
    }
}
