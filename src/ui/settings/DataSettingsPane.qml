import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Settings

// The data pane: the user's own copies of the state. Backups out and in (in only after a
// confirmation), the daily backup and its folder, and today's plan as an iCalendar file. The
// dialogs choose the files; the model does the rest and reports what failed.
FormCard {
    id: pane
    title: Texts.L("data.title")

    readonly property DataSettingsModel model: dataModel

    DataSettingsModel {
        id: dataModel
        objectName: "dataModel"
        state: AppState
        texts: Texts.source
        onAlert: text => {
            alertDialog.text = text
            alertDialog.open()
        }
        onConfirmationWanted: confirmDialog.open()
        onFolderWanted: folderDialog.open()
    }

    component Hint: Text {
        color: Theme.inkDim
        font.pixelSize: 12
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        Layout.fillWidth: true
    }

    Hint { text: Texts.L("data.hint") }

    RowLayout {
        spacing: 10

        GhostButton {
            objectName: "exportButton"
            text: Texts.L("data.export")
            implicitHeight: 38
            onClicked: exportDialog.open()
        }
        GhostButton {
            objectName: "importButton"
            text: Texts.L("data.import")
            implicitHeight: 38
            enabled: dataModel.hasFileStore
            onClicked: importDialog.open()
        }
    }

    ColumnLayout {
        objectName: "dailyBlock"
        spacing: 8
        enabled: dataModel.dailyAvailable
        Layout.fillWidth: true

        RowLayout {
            spacing: 10
            Layout.fillWidth: true

            CheckToggle {
                objectName: "dailySwitch"
                // As wide as its label on one line, so the folder beside it keeps the rest.
                implicitWidth: indicator.width + spacing + dailyLabel.advanceWidth + 1
                text: Texts.L("data.daily.toggle")
                font.pixelSize: 14

                TextMetrics {
                    id: dailyLabel
                    font.pixelSize: 14
                    text: Texts.L("data.daily.toggle")
                }
                checked: dataModel.dailyOn
                onToggled: {
                    dataModel.setDaily(checked)
                    checked = Qt.binding(() => dataModel.dailyOn)
                }
            }
            Text {
                objectName: "folderText"
                text: dataModel.folderText.length > 0 ? dataModel.folderText : Texts.L("data.daily.none")
                color: Theme.inkDim
                font.pixelSize: 13
                elide: Text.ElideMiddle
                maximumLineCount: 1
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
            GhostButton {
                objectName: "chooseButton"
                text: Texts.L("data.daily.choose")
                implicitHeight: 30
                onClicked: folderDialog.open()
            }
        }
        Hint { text: Texts.L("data.daily.hint") }
    }

    // Under the daily block.
    Text {
        objectName: "dailyFailed"
        visible: dataModel.dailyFailed
        text: Texts.L("data.daily.failed")
        color: Theme.alertText
        font.pixelSize: 12
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        Layout.fillWidth: true
    }

    ColumnLayout {
        spacing: 8
        Layout.fillWidth: true

        GhostButton {
            objectName: "icsButton"
            text: Texts.L("data.ics")
            implicitHeight: 38
            onClicked: calendarDialog.open()
        }
        Hint { text: Texts.L("data.ics.hint") }
    }

    Hint {
        objectName: "sampleHint"
        visible: !dataModel.hasFileStore
        text: Texts.L("data.sample")
    }

    FileDialog {
        id: exportDialog
        fileMode: FileDialog.SaveFile
        nameFilters: [Texts.L("data.filter.backup") + " (*.kolvexa)"]
        defaultSuffix: "kolvexa"
        selectedFile: dataModel.backupFile
        onAccepted: dataModel.exportBackup(selectedFile)
    }

    FileDialog {
        id: importDialog
        fileMode: FileDialog.OpenFile
        nameFilters: [Texts.L("data.filter.backup") + " (*.kolvexa *.json)"]
        onAccepted: dataModel.readBackup(selectedFile)
    }

    FileDialog {
        id: calendarDialog
        fileMode: FileDialog.SaveFile
        nameFilters: [Texts.L("data.filter.ics") + " (*.ics)"]
        defaultSuffix: "ics"
        selectedFile: dataModel.calendarFile
        onAccepted: dataModel.exportCalendar(selectedFile)
    }

    FolderDialog {
        id: folderDialog
        currentFolder: dataModel.folderUrl
        onAccepted: dataModel.chooseFolder(selectedFolder)
        onRejected: dataModel.folderChoiceCancelled()
    }

    Dialog {
        id: confirmDialog
        objectName: "confirmDialog"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 420
        title: dataModel.confirmTitle

        Text {
            width: parent.width
            text: dataModel.confirmSummary
            color: Theme.ink
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }

        footer: RowLayout {
            spacing: 10
            Item { Layout.fillWidth: true }
            GhostButton {
                objectName: "replaceButton"
                text: Texts.L("data.import.replace")
                implicitHeight: 34
                onClicked: {
                    confirmDialog.close()
                    dataModel.confirmImport()
                }
            }
            GhostButton {
                objectName: "cancelImportButton"
                text: Texts.L("data.cancel")
                implicitHeight: 34
                onClicked: confirmDialog.reject()
            }
            Item { Layout.preferredWidth: 14 }
        }
        onRejected: dataModel.cancelImport()
    }

    Dialog {
        id: alertDialog
        objectName: "alertDialog"
        property string text
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 420
        title: Texts.L("data.error.title")
        standardButtons: Dialog.Ok

        Text {
            width: parent.width
            text: alertDialog.text
            color: Theme.ink
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
    }
}
