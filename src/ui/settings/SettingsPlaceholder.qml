import QtQuick
import QtQuick.Layouts
import Kolvexa.Kit
import Kolvexa.Settings

// The settings pane until its sections exist: the sections that are ready, one below the other.
Flickable {
    contentHeight: column.implicitHeight + 64
    clip: true

    ColumnLayout {
        id: column
        x: 40
        y: 32
        width: Math.min(parent.width - 80, 720)
        spacing: 20

        Text {
            text: Texts.L("pane.settings")
            color: Theme.ink
            font.pixelSize: 26
            font.weight: Font.Bold
            textFormat: Text.PlainText
        }

        SettingsAI {
            Layout.fillWidth: true
        }
        DataSettingsPane {
            Layout.fillWidth: true
        }
        SettingsNotifications {
            Layout.fillWidth: true
        }
        UpdatesSettingsPane {
            Layout.fillWidth: true
        }
        SettingsAbout {
            Layout.fillWidth: true
        }
    }
}
