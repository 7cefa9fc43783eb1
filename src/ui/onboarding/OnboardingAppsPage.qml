pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Onboarding

// The applications to block after work, or a note that none of the suggestions is installed.
ColumnLayout {
    id: page

    required property OnboardingModel model

    spacing: 14

    GridLayout {
        Layout.fillWidth: true
        visible: page.model.apps.count > 0
        columns: 2
        columnSpacing: 10
        rowSpacing: 10

        Repeater {
            model: page.model.apps

            OnboardingChoiceCard {
                required property string key
                required property string name
                required property bool chosen

                objectName: "app." + key
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                isOn: chosen
                appId: key
                title: name
                detail: key
                onClicked: page.model.toggleApp(key)
            }
        }
    }
    InnerCard {
        objectName: "noApps"
        Layout.fillWidth: true
        visible: page.model.apps.count === 0
        implicitHeight: noneText.implicitHeight + 32
        radius: 18
        fill: Theme.white(0.04)

        Text {
            id: noneText
            anchors.fill: parent
            anchors.margins: 16
            text: Texts.LO("onboarding.apps.none")
            font.pixelSize: 14
            color: Theme.inkMuted
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
    Text {
        Layout.fillWidth: true
        text: Texts.LO("onboarding.apps.hint")
        font.pixelSize: 13
        color: Theme.inkDim
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
}
