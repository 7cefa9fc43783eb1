pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Contacts

// The outreach pane: the contacts of today's list on the left, the current contact's detail
// and actions on the right; an empty state when there is no list or no contact. A new view
// starts afresh: leaving the pane forgets the filter, the skips and the copied marker.
Item {
    id: view
    objectName: "linkedInList"

    property string path
    readonly property ContactListModel model: listModel

    ContactListModel {
        id: listModel
        objectName: "contactListModel"
        path: view.path
        texts: Texts.source
    }

    ColumnLayout {
        objectName: "emptyState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 520)
        visible: listModel.state !== "listed" && listModel.state !== "loading"
        spacing: 10

        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 34
            Layout.preferredHeight: 34
            name: "person.2"
            color: Theme.inkFaint
        }
        Text {
            objectName: "emptyTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: listModel.emptyTitle
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.ink
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        TextEdit {
            objectName: "emptyText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: listModel.emptyText
            readOnly: true
            selectByMouse: true
            font.pixelSize: 13
            color: Theme.inkDim
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
        }
    }

    RowLayout {
        anchors.fill: parent
        visible: listModel.state === "listed"
        spacing: 12

        InnerCard {
            objectName: "contactColumn"
            Layout.preferredWidth: 340
            Layout.fillHeight: true
            radius: 22
            fill: Theme.innerCard

            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: 14
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.bottomMargin: 10
                spacing: 10

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    Layout.rightMargin: 4
                    Text {
                        objectName: "header"
                        text: listModel.headerText
                        font.pixelSize: 13
                        font.bold: true
                        color: Theme.ink
                        textFormat: Text.PlainText
                    }
                    Item { Layout.fillWidth: true }
                    Text {
                        objectName: "sentCount"
                        text: listModel.sentText
                        font.pixelSize: 11
                        color: Theme.inkDim
                        textFormat: Text.PlainText
                    }
                }

                Flow {
                    id: chipFlow
                    objectName: "chips"
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    Layout.rightMargin: 4
                    visible: listModel.showChips
                    spacing: 6
                    Repeater {
                        model: listModel.chips
                        ContactChip {
                            required property string key
                            required property string label
                            required property bool active
                            objectName: "filterChip"
                            // A long product name is cut short inside the column, not past it.
                            width: Math.min(implicitWidth, chipFlow.width)
                            text: label
                            chosen: active
                            onClicked: listModel.chooseFilter(key)
                        }
                    }
                }

                ListView {
                    objectName: "contactRows"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 4
                    boundsBehavior: Flickable.StopAtBounds
                    // The selection is the model's; the view's own current row is not used. Left
                    // on, its invisible highlight glides to wherever a filter switch moved that
                    // row, thousands of points at 400 a second, drawing every frame on the way.
                    currentIndex: -1
                    highlightFollowsCurrentItem: false
                    model: listModel.rows
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                    delegate: ContactRow {
                        objectName: "contactRow"
                        width: ListView.view.width
                        onChosen: contactId => listModel.select(contactId)
                    }
                }
            }
        }

        ContactDetail {
            objectName: "contactDetail"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: listModel.hasCurrent
            model: listModel
        }
    }
}
