import QtQuick

// Made of a line that shows rich text, without setting the format either.
RichLine {
    font.bold: true
}
