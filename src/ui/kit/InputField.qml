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

    // Set where Return does something of the field's own (onAccepted saves it): the field then
    // claims the key before a window-wide Return shortcut can take it.
    property bool takesReturn: false
    Keys.onShortcutOverride: event => event.accepted = field.takesReturn
        && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)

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
