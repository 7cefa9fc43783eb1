import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit

// A labelled number with a stepper: "Sitzlimit ……… 50 Min. ⇕".
RowLayout {
    id: row

    property string title
    property int value: 0
    property int from: 0
    property int to: 100
    property int stepSize: 1
    // How the number reads; the plain decimal number by default.
    property var format: function (v) { return String(v) }
    signal modified

    Layout.fillWidth: true

    Text {
        text: row.title
        font.pixelSize: 14
        color: Theme.ink
        textFormat: Text.PlainText
        elide: Text.ElideRight
        Layout.fillWidth: true
    }
    Text {
        objectName: "valueText"
        text: row.format.call(row, row.value)
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Theme.accentSoft
        textFormat: Text.PlainText
    }
    Stepper {
        objectName: "stepper"
        value: row.value
        from: row.from
        to: row.to
        stepSize: row.stepSize
        onModified: {
            row.value = value
            row.modified()
        }
    }
}
