import QtQuick

// A line drawn with the format Text guesses: what it is given may show as rich text.
Text {
    color: "white"
}
