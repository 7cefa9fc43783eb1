import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Day

// The quick-add field of the top bar: typed text becomes a task at once on Return.
RoundedSurface {
    id: field

    required property DayViewActions actions
    required property DayViewModel dayModel

    radius: 14
    color: Theme.white(0.06)
    borderColor: Theme.white(0.09)
    borderWidth: 1

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 8
        spacing: 10

        SymbolIcon {
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            name: "plus"
            color: Theme.accent
        }

        TextInput {
            id: input
            objectName: "quickAddInput"
            Layout.fillWidth: true
            clip: true
            font.pixelSize: 14
            color: Theme.ink
            selectionColor: Theme.white(0.25)
            selectedTextColor: Theme.ink
            selectByMouse: true
            text: field.actions.quickText
            onTextEdited: field.actions.quickText = text
            onAccepted: field.actions.submitQuickAdd()
            Accessible.name: Texts.L("day.topbar.prompt")

            Text {
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: input.text.length === 0
                text: Texts.L("day.topbar.prompt")
                font.pixelSize: 14
                color: Theme.inkDim
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }

        HotKeyHint {
            objectName: "hotKeyHint"
            registered: field.dayModel.hotKeyRegistered
            hotKey: field.dayModel.hotKey
        }
    }
}
