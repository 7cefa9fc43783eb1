import QtQuick
import QtQuick.Templates as T
import Kolvexa.Kit

// The card's small round close button.
T.AbstractButton {
    id: button

    objectName: "cardClose"
    implicitWidth: 22
    implicitHeight: 22
    hoverEnabled: true
    Accessible.name: Texts.L("detail.closeBanner")

    background: RoundedSurface {
        radius: 11
        color: Theme.white(button.hovered ? 0.16 : 0.07)
        borderColor: Theme.white(button.hovered ? 0.22 : 0.10)
        borderWidth: 1
        Behavior on color {
            enabled: !Motion.reduceMotion
            ColorAnimation { duration: 120; easing.type: Easing.OutQuad }
        }
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            width: 9
            height: 9
            name: "xmark"
            color: button.hovered ? Theme.ink : Theme.inkDim
        }
    }

    PlainToolTip {
        visible: button.hovered
        text: Texts.L("detail.closeBanner")
    }
}
