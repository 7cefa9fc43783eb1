import QtQuick

Item {
    function show(title) {
        shown.text = title
    }

    Text {
        id: shown
    }
}
