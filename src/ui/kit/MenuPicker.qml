pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// A menu-style picker as wide as its longest entry: the chosen entry with a chevron; a click
// opens the list below it. `model` is a list of { value, text }; `chosenValue` names the entry
// that shows.
T.ComboBox {
    id: picker

    // Bound here, with the list's count, and not as `currentIndex: indexOfValue(…)` where the picker
    // is used: that binding reads nothing of the list, so when it ran before the list was set it
    // stayed at -1 and the picker showed an empty box.
    property var chosenValue

    currentIndex: count > 0 ? indexOfValue(chosenValue) : -1
    textRole: "text"
    valueRole: "value"
    font.pixelSize: 13
    leftPadding: 12
    rightPadding: 34
    implicitContentWidthPolicy: T.ComboBox.WidestText
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 34

    background: Rectangle {
        radius: 9
        color: picker.hovered ? Qt.rgba(1, 1, 1, 0.09) : Qt.rgba(1, 1, 1, 0.06)
        border.width: 1
        border.color: picker.visualFocus ? Theme.accent : Qt.rgba(1, 1, 1, 0.12)
    }

    // A text input, so the picker's content width can follow its widest entry.
    contentItem: TextInput {
        text: picker.displayText
        font: picker.font
        color: Theme.ink
        readOnly: true
        enabled: false
        verticalAlignment: TextInput.AlignVCenter
        clip: true
    }

    indicator: SymbolIcon {
        x: picker.width - width - 12
        y: (picker.height - height) / 2
        width: 12
        height: 12
        name: "chevron.down"
        color: Theme.inkDim
    }

    delegate: T.ItemDelegate {
        id: entry

        required property var modelData
        required property int index

        width: ListView.view ? ListView.view.width : 0
        implicitHeight: 30
        leftPadding: 12
        rightPadding: 12
        highlighted: picker.highlightedIndex === index

        background: Rectangle {
            radius: 7
            color: entry.highlighted || entry.hovered ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
        }
        contentItem: Text {
            text: entry.modelData.text
            font: picker.font
            color: picker.currentIndex === entry.index ? Theme.accent : Theme.ink
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
        }
    }

    popup: T.Popup {
        y: picker.height + 4
        width: Math.max(picker.width, 160)
        implicitHeight: contentItem.implicitHeight + 8
        padding: 4

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: picker.popup.visible ? picker.delegateModel : null
            currentIndex: picker.highlightedIndex
        }
        background: Rectangle {
            radius: 10
            color: Theme.panel
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }
    }
}
