import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit

// A card that is one choice: a dot in the choice's colour (or an application's icon), title,
// one detail line and a check circle. The whole card is the click target.
T.AbstractButton {
    id: card

    property bool isOn: false
    property color tint: Theme.accent
    property string appId
    property string title
    property string detail

    implicitHeight: 66
    implicitWidth: 320
    leftPadding: 16
    rightPadding: 16
    focusPolicy: Qt.TabFocus
    Accessible.name: title
    Accessible.role: Accessible.CheckBox
    Accessible.checked: isOn
    Accessible.selected: isOn

    background: RoundedSurface {
        radius: 18
        color: card.isOn ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.12) : Theme.white(0.04)
        borderWidth: 1.5
        borderColor: card.isOn ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.6) : Theme.white(0.09)
    }

    contentItem: RowLayout {
        spacing: 12

        AppIcon {
            visible: card.appId !== ""
            appId: card.appId
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
        }
        Rectangle {
            visible: card.appId === ""
            Layout.preferredWidth: 10
            Layout.preferredHeight: 10
            radius: 5
            color: card.tint
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: card.title
                font.pixelSize: 15
                font.bold: true
                color: Theme.ink
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                text: card.detail
                font.pixelSize: 12
                color: Theme.inkDim
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
        SymbolIcon {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            name: card.isOn ? "checkmark.circle.fill" : "circle"
            color: card.isOn ? Theme.accent : Theme.inkFaint
        }
    }
}
