import QtQuick
import Kolvexa

Text {
    objectName: "label"
    text: Texts.LS("weekday.short.2")
}
