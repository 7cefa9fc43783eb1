import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Contacts

// One contact in the outreach list: avatar, name and subtitle, and at the end the sent mark,
// the skipped mark or the product.
T.AbstractButton {
    id: row

    required property string contactId
    required property string name
    required property string subtitle
    required property string initials
    required property int colorIndex
    required property bool sent
    required property bool skipped
    required property string product
    required property bool highlighted

    signal chosen(string contactId)

    leftPadding: 10
    rightPadding: 10
    topPadding: 9
    bottomPadding: 9
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.name: name
    onClicked: chosen(contactId)

    background: RoundedSurface {
        radius: 14
        color: row.highlighted ? Theme.white(0.09) : "transparent"
        // The kit's focus ring over the highlight's rim.
        borderColor: row.visualFocus ? Theme.accent : row.highlighted ? Theme.white(0.18) : "transparent"
        borderWidth: row.visualFocus ? 2 : 1
    }

    contentItem: RowLayout {
        spacing: 10
        opacity: row.sent || row.skipped ? 0.55 : 1

        ContactAvatar {
            initials: row.initials
            colorIndex: row.colorIndex
            size: 40
            fontSize: 13
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.name
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.ink
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                text: row.subtitle
                font.pixelSize: 11
                color: Qt.rgba(180 / 255, 185 / 255, 198 / 255, 1)
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
        SymbolIcon {
            objectName: "sentMark"
            visible: row.sent
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            name: "checkmark.circle.fill"
            color: Theme.ok
        }
        Text {
            objectName: "skippedMark"
            visible: !row.sent && row.skipped
            text: Texts.L("li.skipped")
            font.pixelSize: 10
            font.weight: Font.DemiBold
            color: Theme.inkDim
            textFormat: Text.PlainText
        }
        ProductTag {
            visible: !row.sent && !row.skipped && row.product !== ""
            Layout.maximumWidth: 110
            text: row.product
        }
    }
}
