import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Day
import Kolvexa.QuickAdd

// The content of the quick-add panel: one field for a line of free text and, after a submit,
// a card that says what became of the task. Return adds, Escape closes.
GlassPanel {
    id: view

    signal closeRequested()

    readonly property QuickAddViewModel model: viewModel
    property alias text: input.text

    radius: 22
    implicitWidth: 640
    implicitHeight: column.implicitHeight + 40

    QuickAddViewModel {
        id: viewModel
        objectName: "quickAddViewModel"
        state: AppState
        texts: Texts.source
        onCloseRequested: view.closeRequested()
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        anchors.topMargin: 20
        anchors.bottomMargin: 20
        spacing: 14

        RoundedSurface {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.alignment: Qt.AlignTop
            radius: 14
            color: Qt.rgba(0, 0, 0, 0.35)
            borderColor: Qt.rgba(Theme.sales.r, Theme.sales.g, Theme.sales.b, 0.6)
            borderWidth: 1

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 14

                SymbolIcon {
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    name: "plus"
                    color: Theme.sales
                }

                TextInput {
                    id: input
                    objectName: "quickAddPanelInput"
                    Layout.fillWidth: true
                    clip: true
                    focus: true
                    font.pixelSize: 17
                    color: Theme.ink
                    selectionColor: Theme.white(0.25)
                    selectedTextColor: Theme.ink
                    selectByMouse: true
                    Accessible.name: Texts.R("quick.prompt")
                    // Only the user's own edits count; emptying the field after a submit does not.
                    onTextEdited: viewModel.textEdited()
                    onAccepted: {
                        if (viewModel.submit(text))
                            text = ""
                    }
                    Keys.onEscapePressed: view.closeRequested()

                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: input.text.length === 0
                        text: Texts.R("quick.prompt")
                        font.pixelSize: 17
                        color: Theme.inkDim
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                }

                Item {
                    implicitWidth: returnKey.implicitWidth + 16
                    implicitHeight: returnKey.implicitHeight + 6
                    Accessible.ignored: true

                    Text {
                        id: returnKey
                        anchors.centerIn: parent
                        text: "↵"
                        font.pixelSize: 12
                        color: Theme.inkDim
                        textFormat: Text.PlainText
                    }

                    RoundedSurface {
                        anchors.fill: parent
                        radius: 6
                        borderColor: Theme.border
                        borderWidth: 1
                    }
                }
            }
        }

        InnerCard {
            objectName: "quickAddCard"
            visible: viewModel.hasCard
            Layout.fillWidth: true
            Layout.preferredHeight: card.implicitHeight + 24
            radius: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: viewModel.addedTitle + ", " + viewModel.line

            RowLayout {
                id: card
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                spacing: 10

                SymbolIcon {
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                    name: viewModel.placement === "saved" ? "tray.and.arrow.down" : "checkmark.circle.fill"
                    color: viewModel.placement === "tomorrow" ? Theme.accent : Theme.ok
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        objectName: "quickAddCardTitle"
                        Layout.fillWidth: true
                        text: viewModel.addedTitle
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Theme.ink
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }

                    Text {
                        objectName: "quickAddCardLine"
                        Layout.fillWidth: true
                        text: viewModel.line
                        font.pixelSize: 13
                        color: Theme.inkMuted
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: 2
                        textFormat: Text.PlainText
                    }
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
