import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// The button row of the inline editors: delete and the hint why saving is not possible yet on
// the left, cancel and save on the right.
RowLayout {
    id: row

    property bool valid: true
    property bool canDelete: true
    property string invalidHint
    signal deleteClicked
    signal cancelClicked
    signal saveClicked

    spacing: 10

    GhostButton {
        objectName: "deleteButton"
        visible: row.canDelete
        implicitHeight: 38
        text: Texts.LS("routines.edit.delete")
        onClicked: row.deleteClicked()
    }
    Text {
        objectName: "invalidHint"
        visible: !row.valid
        text: row.invalidHint
        font.pixelSize: 12
        color: Theme.alertText
        textFormat: Text.PlainText
    }
    Item {
        Layout.fillWidth: true
    }
    GhostButton {
        objectName: "cancelButton"
        implicitHeight: 38
        text: Texts.LS("common.cancel")
        onClicked: row.cancelClicked()
    }
    SolidStyleButton {
        objectName: "saveButton"
        implicitHeight: 38
        radius: 10
        leftPadding: 18
        rightPadding: 18
        enabled: row.valid
        opacity: enabled ? 1 : 0.45
        text: Texts.LS("routines.edit.save")
        onClicked: row.saveClicked()
    }
}
