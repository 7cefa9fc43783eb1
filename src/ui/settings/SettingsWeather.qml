import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Kolvexa.Kit
import Kolvexa.Settings

// The place for the sidebar's weather: search by name, take the current location, or remove
// the chosen one. One action runs at a time; its end, whatever it was, ends the busy state, and
// a failure leaves one line saying why.
FormCard {
    id: card

    title: Texts.LW("settings.weather.title")

    SettingsWeatherModel {
        id: weatherModel

        texts: Texts.source
        onSearchSucceeded: queryField.text = ""
    }

    Text {
        text: Texts.LW("settings.weather.hint")
        color: Theme.inkDim
        font.pixelSize: 13
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        Layout.fillWidth: true
    }

    FieldLabel {
        title: Texts.LW("settings.weather.place")
        Layout.fillWidth: true

        RowLayout {
            spacing: 10

            InputField {
                id: queryField

                objectName: "weatherQueryField"
                placeholderText: Texts.LW("settings.weather.prompt")
                implicitHeight: 40
                takesReturn: true
                Layout.fillWidth: true
                Layout.maximumWidth: 320
                // Return has no disabled state: a blank field searches and says nothing was found.
                onAccepted: weatherModel.search(text)
            }
            GhostButton {
                objectName: "weatherSearchButton"
                text: Texts.LW("settings.weather.search")
                implicitHeight: 38
                enabled: !weatherModel.busy && queryField.text.replace(/[ \t]/g, "").length > 0
                onClicked: weatherModel.search(queryField.text)
            }
            GhostButton {
                objectName: "weatherLocationButton"
                text: Texts.LW("settings.weather.useLocation")
                implicitHeight: 38
                enabled: !weatherModel.busy
                onClicked: weatherModel.useCurrentLocation()
            }
            T.BusyIndicator {
                id: busy

                objectName: "weatherBusy"
                visible: weatherModel.busy
                running: weatherModel.busy && !Motion.reduceMotion
                implicitWidth: 20
                implicitHeight: 20
                // A light ring with a bright dot going round it: the style's dark ring is lost on
                // the dark card. Without motion the dot stands still and still shows the wait.
                contentItem: Item {
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.white(0.25)
                    }
                    Item {
                        anchors.fill: parent

                        Rectangle {
                            x: (parent.width - width) / 2
                            width: 6
                            height: 6
                            radius: 3
                            color: Theme.ink
                        }
                        RotationAnimator on rotation {
                            from: 0
                            to: 360
                            duration: 900
                            loops: Animation.Infinite
                            running: busy.running && busy.visible
                        }
                    }
                }
            }
        }
    }

    RowLayout {
        objectName: "weatherCurrentRow"
        visible: weatherModel.hasPlace
        spacing: 10

        Text {
            objectName: "weatherCurrentPlace"
            text: weatherModel.currentLine
            color: Theme.ink
            font.pixelSize: 13
            textFormat: Text.PlainText
        }
        // A link to look at, a button to the keyboard: Tab reaches it, Space removes the place.
        T.AbstractButton {
            id: removeLink
            objectName: "weatherRemoveLink"
            text: Texts.LW("settings.weather.remove")
            focusPolicy: Qt.StrongFocus
            padding: 2
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            Accessible.role: Accessible.Link
            Accessible.name: text
            onClicked: weatherModel.clearPlace()

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
            background: RoundedSurface {
                radius: 4
                borderColor: Theme.accent
                borderWidth: removeLink.visualFocus ? 1 : 0
            }
            contentItem: Text {
                text: removeLink.text
                color: Theme.accentSoft
                font.pixelSize: 12
                font.weight: Font.DemiBold
                textFormat: Text.PlainText
            }
        }
    }

    Text {
        objectName: "weatherMessage"
        visible: weatherModel.message.length > 0
        text: weatherModel.message
        color: Theme.alertText
        font.pixelSize: 12
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        Layout.fillWidth: true
    }
}
