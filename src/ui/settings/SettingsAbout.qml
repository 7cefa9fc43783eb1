pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.Settings

// The about pane: who the application is, the outside links that have an address, and the
// bug-report row, which opens the sheet. The sheet is up while the window model's bugReportOpen
// is set, so anything that sets it while this pane is shown opens it.
ColumnLayout {
    id: pane
    spacing: 20
    Layout.fillWidth: true

    readonly property SettingsAboutModel model: aboutModel

    SettingsAboutModel {
        id: aboutModel
        objectName: "aboutModel"
        state: AppState
        texts: Texts.source
    }

    InnerCard {
        radius: 22
        fill: Qt.rgba(1, 1, 1, 0.03)
        Layout.fillWidth: true
        implicitHeight: identity.implicitHeight + 44

        RowLayout {
            id: identity
            anchors.fill: parent
            anchors.margins: 22
            spacing: 18

            Image {
                source: "qrc:/icons/com.zelmo.kolvexa.svg"
                sourceSize.width: 72
                sourceSize.height: 72
                Layout.preferredWidth: 72
                Layout.preferredHeight: 72
            }
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true

                Text {
                    text: Texts.L("app.name")
                    color: Theme.ink
                    font.pixelSize: 22
                    font.weight: Font.Bold
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "aboutVersionLine"
                    text: Texts.L("settings.about.version", [aboutModel.version, aboutModel.build])
                    color: Theme.inkDim
                    font.pixelSize: 13
                    textFormat: Text.PlainText
                }
                Text {
                    text: Texts.L("settings.about.tagline")
                    color: Theme.inkSoft
                    font.pixelSize: 13
                    topPadding: 4
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                }
                Text {
                    text: Texts.L("settings.about.by")
                    color: Theme.inkFaint
                    font.pixelSize: 12
                    textFormat: Text.PlainText
                }
            }
        }
    }

    InnerCard {
        objectName: "linkCard"
        radius: 22
        fill: Qt.rgba(1, 1, 1, 0.03)
        Layout.fillWidth: true
        implicitHeight: links.implicitHeight

        component LinkRow: AbstractButton {
            id: link
            property string symbol
            property bool external
            implicitHeight: 46
            Layout.fillWidth: true
            contentItem: RowLayout {
                spacing: 12
                SymbolIcon {
                    name: link.symbol
                    color: Theme.inkDim
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 14
                }
                Text {
                    text: link.text
                    color: Theme.ink
                    font.pixelSize: 14
                    textFormat: Text.PlainText
                }
                Item { Layout.fillWidth: true }
                SymbolIcon {
                    objectName: "trailingSymbol"
                    name: link.external ? "arrow.up.right" : "chevron.right"
                    color: Theme.inkFaint
                    Layout.preferredWidth: 11
                    Layout.preferredHeight: 11
                }
            }
            leftPadding: 22
            rightPadding: 22
            background: Item {}
        }

        ColumnLayout {
            id: links
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0

            Repeater {
                model: aboutModel.links
                delegate: ColumnLayout {
                    id: linkEntry
                    required property int index
                    required property string symbol
                    required property string title
                    required property url url
                    spacing: 0
                    Layout.fillWidth: true
                    Rectangle {
                        visible: linkEntry.index > 0
                        color: Theme.borderSoft
                        implicitHeight: 1
                        Layout.fillWidth: true
                    }
                    LinkRow {
                        symbol: linkEntry.symbol
                        text: linkEntry.title
                        external: true
                        onClicked: Qt.openUrlExternally(linkEntry.url)
                    }
                }
            }
            Rectangle {
                objectName: "bugDivider"
                visible: aboutModel.links.count > 0
                color: Theme.borderSoft
                implicitHeight: 1
                Layout.fillWidth: true
            }
            LinkRow {
                objectName: "bugReportRow"
                symbol: "ladybug"
                text: Texts.L("bugreport.title")
                external: false
                onClicked: MainWindowModel.bugReportOpen = true
            }
        }
    }

    BugReportSheet {
        objectName: "bugReportSheet"
        model: aboutModel
    }
}
