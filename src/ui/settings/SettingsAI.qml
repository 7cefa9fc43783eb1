pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Settings

// The AI pane: the language-model providers in the order the router tries them, each with its
// key in the keyring and its model, and how often the planner refreshes its sources. Rows keep
// their place in the list and move by their position, so a row keeps its typed key when its
// provider moves.
FormCard {
    id: pane
    title: Texts.LS("settings.ai.title")

    readonly property SettingsAIModel model: aiModel

    SettingsAIModel {
        id: aiModel
        objectName: "aiModel"
        state: AppState
        texts: Texts.source
    }

    Text {
        text: Texts.LS("settings.ai.hint")
        color: Theme.inkDim
        font.pixelSize: 13
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        Layout.fillWidth: true
    }

    Item {
        id: rows
        objectName: "providerRows"
        Layout.fillWidth: true
        implicitHeight: rows.offsetOf(aiModel.providers.count) - (aiModel.providers.count > 0 ? 10 : 0)

        // provider → [position, height] of the rows on screen
        property var placed: ({})

        function place(key: string, position: int, rowHeight: real) {
            const next = Object.assign({}, rows.placed)
            next[key] = [position, rowHeight]
            rows.placed = next
        }
        function forget(key: string) {
            const next = Object.assign({}, rows.placed)
            delete next[key]
            rows.placed = next
        }
        function offsetOf(position: int): real {
            let offset = 0
            for (const key in rows.placed)
                if (rows.placed[key][0] < position)
                    offset += rows.placed[key][1] + 10
            return offset
        }

        Repeater {
            model: aiModel.providers

            delegate: InnerCard {
                id: row

                required property string key
                required property string name
                required property int position
                required property int count
                required property bool saved
                required property string error
                required property string modelName
                required property string defaultModel

                objectName: "provider." + key
                width: rows.width
                y: rows.offsetOf(position)
                implicitHeight: column.implicitHeight + 28
                radius: 14
                fill: Qt.rgba(1, 1, 1, 0.03)

                onPositionChanged: rows.place(key, position, implicitHeight)
                onImplicitHeightChanged: rows.place(key, position, implicitHeight)
                Component.onCompleted: rows.place(key, position, implicitHeight)
                Component.onDestruction: rows.forget(key)

                function saveKey() {
                    aiModel.save(row.key, keyField.text)
                }

                Connections {
                    target: aiModel
                    function onKeyStored(provider: string) {
                        if (provider === row.key)
                            keyField.clear()
                    }
                }

                ColumnLayout {
                    id: column
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 10

                    RowLayout {
                        spacing: 10
                        Layout.fillWidth: true

                        ColumnLayout {
                            spacing: 0

                            Repeater {
                                model: [
                                    { symbol: "chevron.up", step: -1, enabled: row.position >= 1,
                                      label: Texts.LS("settings.ai.up", [row.name]) },
                                    { symbol: "chevron.down", step: 1, enabled: row.position < row.count - 1,
                                      label: Texts.LS("settings.ai.down", [row.name]) }
                                ]

                                delegate: AbstractButton {
                                    id: arrow
                                    required property var modelData
                                    objectName: "arrow." + row.key + "." + modelData.step
                                    implicitWidth: 22
                                    implicitHeight: 14
                                    enabled: modelData.enabled
                                    Accessible.name: modelData.label
                                    onClicked: aiModel.move(row.position, arrow.modelData.step)
                                    contentItem: SymbolIcon {
                                        name: arrow.modelData.symbol
                                        color: arrow.enabled ? Theme.inkMuted : Theme.inkFaint
                                        opacity: arrow.enabled ? 1 : 0.4
                                    }
                                    background: Item {}
                                }
                            }
                        }

                        Text {
                            objectName: "title"
                            text: (row.position + 1) + ". " + row.name
                            color: Theme.ink
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            textFormat: Text.PlainText
                        }

                        Item { Layout.fillWidth: true }

                        Rectangle {
                            objectName: "badge"
                            implicitWidth: badgeText.implicitWidth + 20
                            implicitHeight: 24
                            radius: 12
                            color: row.saved ? Qt.rgba(Theme.ok.r, Theme.ok.g, Theme.ok.b, 0.14) : Qt.rgba(1, 1, 1, 0.14)

                            Text {
                                id: badgeText
                                anchors.centerIn: parent
                                text: row.saved ? Texts.LS("settings.key.saved") : Texts.LS("settings.key.missing")
                                color: row.saved ? Theme.okText : Theme.inkFaint
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                textFormat: Text.PlainText
                            }
                        }
                    }

                    RowLayout {
                        spacing: 10
                        Layout.fillWidth: true

                        InputField {
                            id: keyField
                            objectName: "keyField"
                            implicitHeight: 40
                            Layout.fillWidth: true
                            echoMode: TextInput.Password
                            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                            placeholderText: row.saved ? Texts.LS("settings.key.stored") : Texts.LS("settings.key.placeholder")
                            takesReturn: true
                            onAccepted: row.saveKey()
                        }

                        GhostButton {
                            objectName: "saveButton"
                            text: Texts.LS("settings.key.save")
                            implicitHeight: 40
                            // Spaces and tabs alone are no key; a line break is left to the model.
                            enabled: keyField.text.replace(/^[ \t]+|[ \t]+$/g, "").length > 0
                            onClicked: row.saveKey()
                        }

                        GhostButton {
                            objectName: "removeButton"
                            visible: row.saved
                            text: Texts.LS("settings.key.remove")
                            implicitHeight: 40
                            onClicked: aiModel.remove(row.key)
                        }

                        InputField {
                            objectName: "modelField"
                            implicitHeight: 40
                            Layout.maximumWidth: 260
                            Layout.preferredWidth: 260
                            text: row.modelName
                            placeholderText: row.defaultModel
                            Accessible.name: Texts.LS("settings.ai.model")
                            onTextEdited: aiModel.setModel(row.key, text)
                        }
                    }

                    Text {
                        objectName: "errorLine"
                        visible: row.error.length > 0
                        text: row.error === "remove" ? Texts.LS("settings.key.removeError") : Texts.LS("settings.key.error")
                        color: Theme.alertText
                        font.pixelSize: 12
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }

    FieldLabel {
        title: Texts.LS("settings.ai.interval")

        ComboBox {
            id: intervalPicker
            objectName: "intervalPicker"
            Layout.maximumWidth: 260
            Layout.preferredWidth: 260
            model: aiModel.intervalChoices
            displayText: Texts.LS("settings.ai.every", [aiModel.interval])
            currentIndex: aiModel.intervalIndex
            delegate: ItemDelegate {
                required property int modelData
                width: intervalPicker.width
                text: Texts.LS("settings.ai.every", [modelData])
            }
            onActivated: index => aiModel.setInterval(aiModel.intervalChoices[index])
        }
    }
}
