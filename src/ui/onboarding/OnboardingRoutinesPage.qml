pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Onboarding

// The routine templates as choice cards, two columns. A template the user already has shows
// selected and cannot be switched off.
ColumnLayout {
    id: page

    required property OnboardingModel model

    spacing: 14

    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: 10
        rowSpacing: 10

        Repeater {
            model: page.model.routines

            OnboardingChoiceCard {
                required property string key
                required property string name
                required property string line
                required property string category
                required property bool chosen
                required property bool present

                objectName: "routine." + key
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                isOn: chosen
                enabled: !present
                tint: Theme.categoryColor(category)
                title: name
                detail: line
                onClicked: page.model.toggleRoutine(key)
            }
        }
    }
    Text {
        Layout.fillWidth: true
        text: Texts.LO("onboarding.routines.hint")
        font.pixelSize: 13
        color: Theme.inkDim
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
}
