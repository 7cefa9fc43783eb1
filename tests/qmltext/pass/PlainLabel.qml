import QtQuick

RichLine {
    textFormat: Text.PlainText
}
