import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Weekly
import Kolvexa.Onboarding

// A first goal: the goal editor's fields for its title, area and why, its search words with
// suggestions from the keyword tables, and its deadline.
ColumnLayout {
    id: page

    required property OnboardingModel model

    spacing: 16

    GoalBasicsFields {
        objectName: "goalBasics"
        goalTitle: page.model.goalTitle
        category: page.model.goalCategory
        why: page.model.goalWhy
        onTitleEdited: title => page.model.goalTitle = title
        onCategoryEdited: category => page.model.goalCategory = category
        onWhyEdited: why => page.model.goalWhy = why
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        GoalPatternsField {
            objectName: "goalPatterns"
            Layout.alignment: Qt.AlignTop
            goalTitle: page.model.goalTitle
            category: page.model.goalCategory
            text: page.model.goalPatterns
            hint: page.model.patternsHint
            onTextEdited: text => page.model.goalPatterns = text
        }
        GoalDeadlineField {
            objectName: "deadlineField"
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: false
            Layout.preferredWidth: 260
            deadline: page.model.goalDeadline
            now: AppState.now
            onDeadlineEdited: deadline => page.model.goalDeadline = deadline
        }
    }
    Text {
        Layout.fillWidth: true
        text: Texts.LO("onboarding.goal.hint", [Texts.L("purpose.title")])
        font.pixelSize: 13
        color: Theme.inkDim
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
}
