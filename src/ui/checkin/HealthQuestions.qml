pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Shell
import Kolvexa.CheckIn

// The health question and, when the answer leaves the user sick, whether they can work a
// little. Shows what its model says is chosen; a press hands the choice to the model's owner.
ColumnLayout {
    id: block

    required property HealthQuestionsModel model

    spacing: 12

    component Choice: T.Button {
        id: choice

        property bool selected: false

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 30
        Layout.preferredWidth: 1
        leftPadding: 10
        rightPadding: 10
        topPadding: 6
        bottomPadding: 6
        Accessible.name: text
        Accessible.selected: selected

        contentItem: Text {
            text: choice.text
            font.pixelSize: 13
            font.bold: choice.selected
            color: choice.selected ? Theme.onLight : Theme.inkMuted
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        background: RoundedSurface {
            radius: 9
            color: choice.selected ? Theme.ink : Theme.white(0.05)
        }
    }

    component Question: ColumnLayout {
        property alias title: titleText.text
        default property alias choices: row.data

        Layout.fillWidth: true
        spacing: 8

        Text {
            id: titleText
            font.pixelSize: 12
            color: Theme.inkDim
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            id: row
            Layout.fillWidth: true
            spacing: 4
        }
    }

    Question {
        objectName: "healthQuestion"
        title: block.model.question

        Repeater {
            model: block.model.choices

            Choice {
                required property string key
                required property string label
                required property bool chosen
                objectName: "health-" + key
                text: label
                selected: chosen
                onClicked: block.model.choose(key)
            }
        }
    }

    Question {
        objectName: "workQuestion"
        visible: block.model.asksWork
        title: Texts.L("health.question.work")

        Choice {
            objectName: "work-reduced"
            text: Texts.L("health.work.reduced")
            selected: block.model.workAllowed
            onClicked: block.model.chooseWork(true)
        }
        Choice {
            objectName: "work-off"
            text: Texts.L("health.work.off")
            selected: !block.model.workAllowed
            onClicked: block.model.chooseWork(false)
        }
    }
}
