import QtQuick
import Kolvexa.Kit

Text {
    objectName: "label"
    text: Texts.LS("weekday.short.2")
}
