import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Settings

// The bug-report sheet: a few facts about the installation as plain text to select and copy, the
// choice to attach the fuller report, and sending, which needs a contact address. Up while the
// window model's bugReportOpen is set; closing it in any way clears that.
Dialog {
    id: sheet

    required property SettingsAboutModel model
    property bool attachFile: false

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: 520
    modal: true
    padding: 24
    closePolicy: Popup.CloseOnEscape

    function follow() {
        if (MainWindowModel.bugReportOpen)
            sheet.open()
        else
            sheet.close()
    }
    Component.onCompleted: follow()
    Connections {
        target: MainWindowModel
        function onBugReportOpenChanged() { sheet.follow() }
    }

    onAboutToShow: {
        attachFile = false
        attachBox.checked = false
        sheet.model.collect()
    }
    onClosed: MainWindowModel.bugReportOpen = false

    background: InnerCard {
        radius: 22
        fill: Theme.panel
    }

    // The keys are attached to the content, an item that holds the keyboard while the sheet is
    // up: a dialog is no item, and keys attached to it would never be called.
    focus: true

    ColumnLayout {
        objectName: "bugReportContent"
        anchors.fill: parent
        spacing: 16
        focus: true

        Keys.onReturnPressed: sheet.send()
        Keys.onEnterPressed: sheet.send()

        Text {
            text: Texts.L("bugreport.title")
            color: Theme.ink
            font.pixelSize: 20
            font.weight: Font.Bold
            textFormat: Text.PlainText
        }
        Text {
            text: Texts.L("bugreport.detail")
            color: Theme.inkDim
            font.pixelSize: 13
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            Layout.fillWidth: true
        }
        Rectangle {
            color: Qt.rgba(0, 0, 0, 0.25)
            radius: 10
            clip: true
            Layout.fillWidth: true
            Layout.preferredHeight: 180

            Flickable {
                anchors.fill: parent
                anchors.margins: 12
                contentHeight: reportText.implicitHeight
                clip: true
                ScrollBar.vertical: ScrollBar {}

                TextEdit {
                    id: reportText
                    objectName: "reportText"
                    width: parent.width
                    text: sheet.model.report
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    color: Theme.inkSoft
                    selectionColor: Theme.accent
                    font.family: "monospace"
                    font.pixelSize: 12
                }
            }
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true

            CheckToggle {
                id: attachBox
                objectName: "attachBox"
                // The box alone: its words stand beside it, with their explanation.
                implicitWidth: indicator.width
                checked: sheet.attachFile
                onToggled: sheet.attachFile = checked
                Accessible.name: Texts.L("bugreport.attach")
                Layout.alignment: Qt.AlignTop
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true

                Text {
                    text: Texts.L("bugreport.attach")
                    color: Theme.ink
                    font.pixelSize: 14
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    TapHandler {
                        onTapped: {
                            sheet.attachFile = !sheet.attachFile
                            attachBox.checked = sheet.attachFile
                        }
                    }
                }
                Text {
                    text: Texts.L("bugreport.attach.detail")
                    color: Theme.inkDim
                    font.pixelSize: 12
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                }
            }
        }
        Text {
            objectName: "noAddress"
            visible: !sheet.model.canSend
            text: Texts.L("bugreport.noAddress")
            color: Theme.accentSoft
            font.pixelSize: 12
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 10
            Layout.fillWidth: true

            Item { Layout.fillWidth: true }
            GhostButton {
                objectName: "cancelButton"
                text: Texts.LS("common.cancel")
                implicitHeight: 34
                onClicked: sheet.close()
            }
            GhostButton {
                objectName: "sendButton"
                text: Texts.L("bugreport.send")
                implicitHeight: 34
                enabled: sheet.model.canSend
                onClicked: sheet.send()
            }
        }
    }

    function send() {
        if (!sheet.model.canSend)
            return
        sheet.model.send()
        sheet.close()
    }

}
