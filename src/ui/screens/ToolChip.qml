import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// One application that stays locked tonight: its icon with a lock badge, its name, and a pulsing
// "running" mark while its program still runs.
RoundedSurface {
    id: chip

    property string name
    property string appId
    property bool running
    property color ink: "#FBF3EE"
    property color amber: "#FFB067"

    implicitHeight: 46
    radius: 14
    color: running ? Qt.rgba(amber.r, amber.g, amber.b, 0.1) : Qt.rgba(1, 1, 1, 0.06)
    borderColor: running ? Qt.rgba(amber.r, amber.g, amber.b, 0.5) : Qt.rgba(1, 1, 1, 0.12)
    borderWidth: 1
    Accessible.name: name

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 10

        Item {
            implicitWidth: 24
            implicitHeight: 24

            AppIcon {
                visible: chip.appId !== ""
                anchors.fill: parent
                appId: chip.appId
                opacity: 0.85
            }

            // A command-line program has no icon of its own.
            RoundedSurface {
                visible: chip.appId === ""
                anchors.fill: parent
                radius: 6
                color: Qt.rgba(1, 1, 1, 0.1)

                SymbolIcon {
                    objectName: "terminalSymbol"
                    anchors.centerIn: parent
                    width: 13
                    height: 13
                    name: "terminal"
                    color: chip.ink
                }
            }

            Rectangle {
                x: parent.width - 9
                y: parent.height - 9
                width: 13
                height: 13
                radius: 6.5
                color: chip.amber

                SymbolIcon {
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    name: "lock.fill"
                    color: "#1A100C"
                }
            }
        }

        ColumnLayout {
            spacing: 0

            Text {
                Layout.fillWidth: true
                text: chip.name
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
                color: chip.ink
                textFormat: Text.PlainText
            }

            RowLayout {
                visible: chip.running
                spacing: 5

                Rectangle {
                    implicitWidth: 6
                    implicitHeight: 6
                    radius: 3
                    color: chip.amber

                    OverduePulse {
                        active: chip.running
                    }
                }

                Text {
                    text: Texts.LE("engines.feierabend.runningApp")
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: chip.amber
                    textFormat: Text.PlainText
                }
            }
        }

        Item {
            Layout.fillWidth: true
        }
    }
}
