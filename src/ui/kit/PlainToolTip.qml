import QtQuick
import QtQuick.Controls
import Kolvexa.Kit

// The one tooltip of the program. The stock tooltip reads its text as markup when it looks like
// some, so a goal or a title named "<img src=…>" would load a picture from anywhere; this one
// always shows its text as it is.
ToolTip {
    id: tip

    delay: 600
    contentItem: Text {
        text: tip.text
        font: tip.font
        color: tip.palette.toolTipText
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
}
