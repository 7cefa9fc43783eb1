pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Contacts

// The current contact of the outreach pane: its place in the list with the steps back and
// forth, the person, the product, why to write, the draft and the four actions. The program
// never sends anything: the draft goes to the clipboard, the profile to the browser, and the
// user says when it was sent.
Item {
    id: detail

    required property ContactListModel model

    RoundedSurface {
        anchors.fill: parent
        radius: 28
        color: Qt.rgba(23 / 255, 25 / 255, 33 / 255, 0.92)
        borderColor: Theme.border
        borderWidth: 1
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 44
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: 22
            y: 22
            width: detail.width - 44
            spacing: 18

            RowLayout {
                Layout.fillWidth: true
                Text {
                    objectName: "position"
                    text: detail.model.positionText
                    font.pixelSize: 12
                    color: Theme.inkDim
                    textFormat: Text.PlainText
                }
                Item { Layout.fillWidth: true }
                ContactStepButton {
                    objectName: "previous"
                    symbol: "chevron.left"
                    label: Texts.L("li.prev")
                    onClicked: detail.model.step(-1)
                }
                ContactStepButton {
                    objectName: "next"
                    symbol: "chevron.right"
                    label: Texts.L("li.next")
                    onClicked: detail.model.step(1)
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 16
                ContactAvatar {
                    initials: detail.model.initials
                    colorIndex: detail.model.colorIndex
                    size: 72
                    fontSize: 26
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Text {
                        objectName: "name"
                        Layout.fillWidth: true
                        text: detail.model.name
                        font.pixelSize: 24
                        font.bold: true
                        color: Theme.ink
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: detail.model.subtitle
                        font.pixelSize: 14
                        color: Theme.inkSoft
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: detail.model.location
                        font.pixelSize: 12
                        color: Theme.inkDim
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                }
            }

            ProductTag {
                visible: detail.model.product !== ""
                Layout.maximumWidth: column.width
                text: detail.model.product
                large: true
            }

            InnerCard {
                objectName: "reasons"
                visible: detail.model.reasons.length > 0
                Layout.fillWidth: true
                Layout.preferredHeight: reasonColumn.implicitHeight + 32
                radius: 20
                fill: Theme.white(0.045)

                ColumnLayout {
                    id: reasonColumn
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12
                    EyebrowText { text: Texts.L("li.why") }
                    Repeater {
                        model: detail.model.reasons
                        RowLayout {
                            id: reasonLine
                            required property string modelData
                            Layout.fillWidth: true
                            spacing: 10
                            Rectangle {
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: 7
                                implicitWidth: 6
                                implicitHeight: 6
                                radius: 3
                                color: Theme.focus
                            }
                            Text {
                                Layout.fillWidth: true
                                text: reasonLine.modelData
                                font.pixelSize: 13
                                lineHeight: 1.2
                                color: Theme.ink
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    EyebrowText { text: Texts.L("li.draft") }
                    Item { Layout.fillWidth: true }
                    Text {
                        text: Texts.L("li.neverSends")
                        font.pixelSize: 12
                        color: Theme.inkDim
                        textFormat: Text.PlainText
                    }
                }
                RoundedSurface {
                    Layout.fillWidth: true
                    Layout.preferredHeight: draft.implicitHeight + 24
                    radius: 16
                    color: Qt.rgba(Theme.backdrop.r, Theme.backdrop.g, Theme.backdrop.b, 0.5)
                    borderColor: Theme.controlBorder
                    borderWidth: 1
                    TextEdit {
                        id: draft
                        objectName: "draft"
                        x: 14
                        y: 12
                        width: parent.width - 28
                        text: detail.model.draftText
                        readOnly: true
                        selectByMouse: true
                        font.pixelSize: 13
                        color: detail.model.hasDraft ? Theme.ink : Theme.inkDim
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                rowSpacing: 8
                columnSpacing: 8

                T.Button {
                    id: openProfile
                    objectName: "openProfile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 46
                    enabled: detail.model.hasProfile
                    opacity: enabled ? 1 : 0.4
                    text: Texts.L("li.openProfile")
                    onClicked: detail.model.openProfile()
                    background: RoundedSurface {
                        radius: 14
                        color: Theme.sales
                        // The kit's focus ring, light on the bright fill.
                        borderColor: openProfile.visualFocus ? Theme.ink : "transparent"
                        borderWidth: openProfile.visualFocus ? 2 : 0
                    }
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            Text {
                                text: openProfile.text
                                font.pixelSize: 14
                                font.bold: true
                                color: Qt.rgba(26 / 255, 18 / 255, 8 / 255, 1)
                                textFormat: Text.PlainText
                            }
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 11
                                height: 11
                                name: "arrow.up.right"
                                color: Qt.rgba(26 / 255, 18 / 255, 8 / 255, 1)
                            }
                        }
                    }
                }
                GhostStyleButton {
                    objectName: "copyDraft"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 46
                    radius: 14
                    fontSize: 14
                    fontWeight: Font.DemiBold
                    enabled: detail.model.hasDraft
                    opacity: enabled ? 1 : 0.4
                    text: detail.model.copied ? Texts.L("li.copied") : Texts.L("li.copy")
                    onClicked: detail.model.copyDraft()
                }
                T.Button {
                    id: markSent
                    objectName: "markSent"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 40
                    enabled: !detail.model.sent
                    text: detail.model.sent ? Texts.L("li.sent") : Texts.L("li.markSent")
                    onClicked: detail.model.markSent()
                    // Marking sent cannot be undone: Space alone, which a stray Tab walk may
                    // leave on this button, does nothing; Return or a click marks.
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Space) {
                            event.accepted = true
                        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            event.accepted = true
                            if (!event.isAutoRepeat)
                                detail.model.markSent()
                        }
                    }
                    Keys.onReleased: event => event.accepted = event.key === Qt.Key_Space
                    background: RoundedSurface {
                        radius: 12
                        color: Qt.rgba(Theme.ok.r, Theme.ok.g, Theme.ok.b, 0.12)
                        // The kit's focus ring.
                        borderColor: markSent.visualFocus ? Theme.accent : Qt.rgba(Theme.ok.r, Theme.ok.g, Theme.ok.b, 0.4)
                        borderWidth: markSent.visualFocus ? 2 : 1
                    }
                    contentItem: Text {
                        text: markSent.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: Theme.okText
                        textFormat: Text.PlainText
                    }
                }
                T.Button {
                    id: skip
                    objectName: "skip"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 40
                    text: Texts.L("li.skip")
                    onClicked: detail.model.skip()
                    background: RoundedSurface {
                        radius: 12
                        color: "transparent"
                        // The kit's focus ring.
                        borderColor: skip.visualFocus ? Theme.accent : Theme.border
                        borderWidth: skip.visualFocus ? 2 : 1
                    }
                    contentItem: Text {
                        text: skip.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 13
                        color: Theme.inkMuted
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }
}
