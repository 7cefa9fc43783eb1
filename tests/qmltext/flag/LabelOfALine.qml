import QtQuick

// A component rooted in a component rooted in Text.
Item {
    RichLabel {
        text: model.title
    }
}
