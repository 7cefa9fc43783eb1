import QtQuick

Item {
    TitledCard {
        label: Texts.L("card.title")
    }
    PlainCard {
        label: model.title
    }
}
