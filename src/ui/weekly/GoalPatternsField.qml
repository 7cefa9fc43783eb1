import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Weekly

// A goal's search words: the typed text, chips of words to add and, when its owner gives one, a
// hint below. The field holds no text of its own: it reports each edit, typed or picked.
FieldLabel {
    id: field

    // The goal as currently edited: its title and area choose the chips.
    property string goalTitle
    property string category
    property string text
    property string hint
    signal textEdited(string text)

    title: Texts.L("goal.edit.patterns")

    InputField {
        objectName: "goalPatternsField"
        Layout.fillWidth: true
        implicitHeight: 40
        text: field.text
        placeholderText: Texts.L("goal.edit.patterns.prompt")
        onTextEdited: field.textEdited(text)
    }
    GoalKeywordChips {
        objectName: "keywordChips"
        Layout.topMargin: 8
        goalTitle: field.goalTitle
        category: field.category
        patternsText: field.text
        onPatternsEdited: text => field.textEdited(text)
    }
    Text {
        objectName: "patternsHint"
        Layout.fillWidth: true
        Layout.topMargin: 6
        visible: text !== ""
        text: field.hint
        font.pixelSize: 12
        color: Theme.inkDim
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
}
