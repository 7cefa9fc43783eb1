import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// The application's logo and name at the left, and an optional text (a time) at the right end.
RowLayout {
    id: header

    property string trailing
    property color color: EnginesTheme.text

    RowLayout {
        spacing: 12

        LogoTile {
            size: 28
        }

        Text {
            text: Texts.L("Mirelo")
            font.pixelSize: 18
            font.bold: true
            color: header.color
            textFormat: Text.PlainText
        }
    }

    Item {
        Layout.fillWidth: true
    }

    Text {
        objectName: "brandTrailing"
        visible: header.trailing !== ""
        text: header.trailing
        font.pixelSize: 28
        font.weight: Font.DemiBold
        color: header.color
        textFormat: Text.PlainText
    }
}
