import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// A plain text field in the forms' look.
T.TextField {
    id: field

    implicitHeight: 36
    implicitWidth: 200
    leftPadding: 12
    rightPadding: 12
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: 14
    color: Theme.ink
    selectionColor: Theme.accent
    selectedTextColor: Theme.onLight
    placeholderTextColor: Theme.inkFaint

    // Set where Return does something of the field's own (onAccepted saves it): a window-wide Return
    // shortcut then leaves the key to the field instead of taking it first.
    property bool takesReturn: false

    background: InputSurface {}

    Text {
        x: field.leftPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height
        verticalAlignment: Text.AlignVCenter
        visible: field.length === 0 && !field.preeditText
        text: field.placeholderText
        font: field.font
        color: field.placeholderTextColor
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
}
