import QtQuick
import Kolvexa.Kit
import Kolvexa.Screens

// The frame of the two decision screens: a near-black canvas with an orange glow to the upper
// left and a violet one to the lower right, and in the centre a dark card 680 points wide whose
// height follows its content.
DesignCanvas {
    id: backdrop

    readonly property color inkDark: "#0B0D14"
    readonly property color mutedText: "#A9AEBC"
    default property alias card: content.data

    color: inkDark

    // A 760-point disc blurred by about 170 points: the falloff reaches 1100 points across.
    // Painted 128 points across and scaled up to the glow's size.
    GlowSpot {
        width: 128
        height: 128
        color: Qt.rgba(1, 0.42, 0.29, 0.3)
        core: 210 / 550
        x: 720 - 700 - 64
        y: 450 - 330 - 64
        scale: 1100 / 128
    }

    // Painted 128 points across and scaled up to the glow's size.
    GlowSpot {
        width: 128
        height: 128
        color: Qt.rgba(0.427, 0.29, 1, 0.4)
        core: 220 / 540
        x: 720 + 700 - 64
        y: 450 + 350 - 64
        scale: 1080 / 128
    }

    RoundedSurface {
        objectName: "decisionCard"
        anchors.centerIn: parent
        width: 680
        height: content.childrenRect.height + 52
        radius: 26
        color: Qt.rgba(0x15 / 255, 0x17 / 255, 0x1F / 255, 0.94)
        borderColor: Qt.rgba(1, 1, 1, 0.12)
        borderWidth: 1

        Item {
            id: content
            x: 26
            y: 26
            width: parent.width - 52
            height: childrenRect.height
        }
    }
}
