pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Day
import Kolvexa.Handoffs

// The column beside the timeline: the postpone decision, the resume card, the now card, what
// comes next, the open tasks and what the planner changed last.
Flickable {
    id: aside

    clip: true
    contentWidth: width
    contentHeight: stack.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height

    DayAsideModel {
        id: asideModel
        objectName: "asideModel"
        state: AppState
        texts: Texts.source
    }

    ColumnLayout {
        id: stack
        width: aside.width
        spacing: 12

        PostponeDecisionCard {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            compact: false
        }

        ResumeCard {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            model: ResumeCards.day
            compact: false
        }

        NowCard {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            size: "aside"
        }

        AsideCard {
            objectName: "nextCard"

            EyebrowText {
                text: Texts.L("aside.next")
                color: Theme.inkDim
            }
            Text {
                visible: asideModel.next.count === 0
                text: Texts.L("aside.nextEmpty")
                font.pixelSize: 13
                color: Theme.inkDim
                textFormat: Text.PlainText
            }
            Repeater {
                model: asideModel.next

                RoundedSurface {
                    id: nextRow
                    required property string key
                    required property string title
                    required property string category
                    required property string line
                    readonly property color tint: Theme.categoryColor(category)

                    objectName: "next-" + key
                    Layout.fillWidth: true
                    implicitHeight: 56
                    radius: 14
                    color: Theme.white(0.03)

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        anchors.topMargin: 10
                        anchors.bottomMargin: 10
                        spacing: 12

                        RoundedSurface {
                            Layout.preferredWidth: 36
                            Layout.preferredHeight: 36
                            radius: 11
                            color: Qt.rgba(nextRow.tint.r, nextRow.tint.g, nextRow.tint.b, 0.15)
                            Rectangle {
                                anchors.centerIn: parent
                                width: 9
                                height: 9
                                radius: 4.5
                                color: nextRow.tint
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: nextRow.title
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                color: Theme.ink
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                textFormat: Text.PlainText
                            }
                            Text {
                                Layout.fillWidth: true
                                text: nextRow.line
                                font.pixelSize: 12
                                color: Theme.inkDim
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
            }
        }

        AsideCard {
            objectName: "openCard"

            RowLayout {
                Layout.fillWidth: true

                EyebrowText {
                    text: Texts.L("aside.open")
                    color: Theme.inkDim
                }
                Item { Layout.fillWidth: true }
                RoundedSurface {
                    objectName: "distribute"
                    Layout.preferredWidth: distributeText.implicitWidth + 24
                    Layout.preferredHeight: 30
                    radius: 10
                    color: Qt.rgba(Theme.sales.r, Theme.sales.g, Theme.sales.b, distributeTap.pressed ? 0.22 : 0.12)
                    borderColor: Qt.rgba(Theme.sales.r, Theme.sales.g, Theme.sales.b, 0.4)
                    borderWidth: 1
                    Accessible.role: Accessible.Button
                    Accessible.name: distributeText.text

                    Text {
                        id: distributeText
                        anchors.centerIn: parent
                        text: Texts.L("aside.distribute")
                        font.pixelSize: 12
                        font.bold: true
                        color: Qt.rgba(1, 208 / 255, 163 / 255, 1)
                        textFormat: Text.PlainText
                    }
                    TapHandler {
                        id: distributeTap
                        onTapped: asideModel.distribute()
                    }
                }
            }

            Text {
                visible: asideModel.openEmpty
                text: Texts.L("aside.openEmpty")
                font.pixelSize: 13
                color: Theme.inkDim
                textFormat: Text.PlainText
            }

            TaskList {
                objectName: "undated"
                visible: asideModel.undated.count > 0
                heading: Texts.L("aside.undated")
                rows: asideModel.undated
                more: asideModel.undatedMore
                titleColor: Theme.ink
            }

            RoundedSurface {
                objectName: "overdueBox"
                Layout.fillWidth: true
                visible: asideModel.overdue.count > 0
                implicitHeight: overdueList.implicitHeight + 24
                radius: 14
                color: Qt.rgba(Theme.nowLine.r, Theme.nowLine.g, Theme.nowLine.b, 0.08)
                borderColor: Qt.rgba(Theme.nowLine.r, Theme.nowLine.g, Theme.nowLine.b, 0.2)
                borderWidth: 1

                TaskList {
                    id: overdueList
                    x: 12
                    y: 12
                    width: parent.width - 24
                    heading: asideModel.overdueHeader
                    headingColor: Theme.alertText
                    headingWeight: Font.DemiBold
                    rows: asideModel.overdue
                    more: asideModel.overdueMore
                    titleColor: Qt.rgba(228 / 255, 230 / 255, 236 / 255, 1)
                }
            }

            TaskList {
                objectName: "movedTomorrow"
                visible: asideModel.deferred.count > 0
                heading: Texts.L("aside.movedTomorrow")
                rows: asideModel.deferred
                more: asideModel.deferredMore
                titleColor: Theme.inkSoft
            }
        }

        AsideCard {
            objectName: "changesCard"

            EyebrowText {
                objectName: "changesHeader"
                text: asideModel.changesHeader
                color: Theme.inkDim
            }
            Repeater {
                model: asideModel.changes

                Text {
                    required property string what
                    Layout.fillWidth: true
                    text: what
                    font.pixelSize: 13
                    color: Theme.inkSoft
                    lineHeight: 1.15
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }
        }
    }

    component AsideCard: InnerCard {
        default property alias content: cardColumn.data

        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 36
        radius: 22
        fill: Theme.white(0.03)

        ColumnLayout {
            id: cardColumn
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 12
        }
    }

    component TaskList: ColumnLayout {
        id: list

        property string heading
        property color headingColor: Theme.inkDim
        property int headingWeight: Font.Normal
        property var rows
        property string more
        property color titleColor: Theme.ink

        Layout.fillWidth: true
        spacing: 6

        Text {
            text: list.heading
            font.pixelSize: 12
            font.weight: list.headingWeight
            color: list.headingColor
            textFormat: Text.PlainText
        }
        Repeater {
            model: list.rows

            Text {
                required property string title
                Layout.fillWidth: true
                text: title
                font.pixelSize: 13
                color: list.titleColor
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
        Text {
            visible: list.more !== ""
            text: list.more
            font.pixelSize: 12
            color: Theme.inkDim
            textFormat: Text.PlainText
        }
    }
}
