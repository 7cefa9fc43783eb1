pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Review
import Kolvexa.Weekly

// The week pane: how the current week went, screen against life per day, what keeps being put
// off, tips for the coming week and the button to plan it. Read-only but for that button.
Flickable {
    id: review

    readonly property WeeklyReviewModel model: week
    signal planNextWeek

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: width
    contentHeight: page.implicitHeight

    WeeklyReviewModel {
        id: week
        objectName: "weeklyReviewModel"
        state: AppState
        texts: Texts.source
    }

    ColumnLayout {
        id: page
        width: review.width
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.topMargin: 14
            Layout.bottomMargin: 4
            spacing: 6

            Text {
                objectName: "weekEyebrow"
                text: week.eyebrow
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.lighter(Theme.family, 0.5)
                textFormat: Text.PlainText
            }
            Text {
                objectName: "weekTitle"
                Layout.fillWidth: true
                text: week.title
                font.pixelSize: 32
                font.bold: true
                font.letterSpacing: -0.6
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 22
                color: Theme.ink
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
        PraiseStrip {
            objectName: "weekPraise"
            Layout.fillWidth: true
            lines: week.praise
        }
        RowLayout {
            objectName: "weekTiles"
            Layout.fillWidth: true
            spacing: 10

            Repeater {
                model: week.tiles

                RoundedSurface {
                    id: tile

                    required property string key
                    required property string label
                    required property string value
                    required property string note
                    required property string tint
                    required property bool onTrack
                    readonly property color tone: tint === "nowLine" ? Theme.nowLine : Theme.categoryColor(tint)

                    objectName: "tile." + key
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: tileColumn.implicitHeight + 32
                    radius: 20
                    color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)
                    borderColor: Qt.rgba(tone.r, tone.g, tone.b, 0.25)
                    borderWidth: 1
                    Accessible.role: Accessible.StaticText
                    Accessible.name: label + ", " + value + ", " + note

                    ColumnLayout {
                        id: tileColumn
                        x: 16
                        y: 16
                        width: tile.width - 32
                        spacing: 4

                        Text {
                            Layout.fillWidth: true
                            text: tile.label
                            font.pixelSize: 12
                            color: Theme.inkMuted
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                        Text {
                            objectName: "tileValue"
                            Layout.fillWidth: true
                            text: tile.value
                            font.pixelSize: 28
                            font.bold: true
                            font.letterSpacing: -0.4
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 17
                            color: Theme.ink
                            textFormat: Text.PlainText
                        }
                        Text {
                            objectName: "tileNote"
                            Layout.fillWidth: true
                            Layout.minimumHeight: 30
                            verticalAlignment: Text.AlignTop
                            text: tile.note
                            font.pixelSize: 12
                            color: tile.onTrack ? Theme.okText : Theme.alertText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            InnerCard {
                objectName: "weekChart"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.preferredHeight: 340
                radius: 22
                fill: Theme.white(0.03)

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 18
                    spacing: 14

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        Text {
                            Layout.fillWidth: true
                            text: Texts.R("week.chart.title")
                            font.pixelSize: 16
                            font.bold: true
                            color: Theme.ink
                            textFormat: Text.PlainText
                        }
                        Legend {
                            tone: Theme.sales
                            text: Texts.R("week.chart.screen")
                        }
                        Legend {
                            tone: Theme.body
                            text: Texts.R("week.chart.life")
                        }
                    }
                    Item {
                        id: bars

                        Layout.fillWidth: true
                        Layout.fillHeight: true

                        Row {
                            id: columns
                            x: 6
                            anchors.bottom: parent.bottom
                            width: bars.width - 12
                            spacing: 18

                            Repeater {
                                model: week.days

                                Item {
                                    id: dayColumn

                                    required property var modelData

                                    objectName: "chartDay." + modelData.key
                                    width: (columns.width - 6 * columns.spacing) / 7
                                    height: bars.height
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: modelData.a11y

                                    Row {
                                        anchors.bottom: parent.bottom
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        spacing: 4

                                        ChartBar {
                                            objectName: "screenBar"
                                            anchors.bottom: parent.bottom
                                            peak: week.peak
                                            tone: Theme.sales
                                            minutes: dayColumn.modelData.screen
                                            full: bars.height
                                        }
                                        ChartBar {
                                            objectName: "lifeBar"
                                            anchors.bottom: parent.bottom
                                            peak: week.peak
                                            tone: Theme.body
                                            minutes: dayColumn.modelData.life
                                            full: bars.height
                                        }
                                    }
                                }
                            }
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: Theme.white(0.1)
                        }
                    }
                    Row {
                        Layout.fillWidth: true
                        Layout.leftMargin: 6
                        Layout.rightMargin: 6
                        spacing: 18

                        Repeater {
                            model: week.days

                            Text {
                                required property var modelData

                                objectName: "chartLabel." + modelData.key
                                width: (columns.width - 6 * 18) / 7
                                horizontalAlignment: Text.AlignHCenter
                                text: Review.dayName(modelData.key, true)
                                font.pixelSize: 12
                                color: modelData.today ? Theme.ink : Theme.inkDim
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
            }
            ReviewSection {
                objectName: "weekSide"
                Layout.preferredWidth: 380
                Layout.alignment: Qt.AlignTop
                Layout.preferredHeight: Math.max(340, implicitHeight)

                Text {
                    text: Texts.R("week.stuck.title")
                    font.pixelSize: 16
                    font.bold: true
                    color: Theme.ink
                    textFormat: Text.PlainText
                }
                Text {
                    visible: week.stuck.length === 0
                    text: Texts.R("week.stuck.empty")
                    font.pixelSize: 14
                    color: Theme.inkDim
                    textFormat: Text.PlainText
                }
                Repeater {
                    model: week.stuck

                    Text {
                        required property string modelData

                        objectName: "stuckRow"
                        Layout.fillWidth: true
                        text: modelData
                        font.pixelSize: 14
                        color: Theme.inkSoft
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                }
                Text {
                    Layout.topMargin: 8
                    text: Texts.R("week.tips.title")
                    font.pixelSize: 16
                    font.bold: true
                    color: Theme.ink
                    textFormat: Text.PlainText
                }
                Repeater {
                    model: week.tips

                    BulletRow {
                        required property string modelData

                        objectName: "tipRow"
                        Layout.fillWidth: true
                        text: modelData
                        size: 14
                    }
                }
                SolidStyleButton {
                    objectName: "planButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    implicitHeight: 48
                    radius: 14
                    text: Texts.R("week.plan")
                    onClicked: review.planNextWeek()
                }
            }
        }
    }

    component Legend: Row {
        id: legend

        property color tone
        property string text

        spacing: 6

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            radius: 3
            color: legend.tone
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: legend.text
            font.pixelSize: 12
            color: Theme.inkMuted
            textFormat: Text.PlainText
        }
    }

    // A bar of minutes against the week's peak: rounded on top, square at the foot.
    component ChartBar: Item {
        id: chartBar

        property color tone
        property int minutes
        property real full
        property real peak: 630

        width: 22
        height: Math.max(minutes >= 1 ? 3 : 0, minutes / peak * full)
        clip: true

        Rectangle {
            width: chartBar.width
            height: chartBar.height + 6
            radius: 6
            color: chartBar.tone
        }
    }
}
