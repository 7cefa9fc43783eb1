#pragma once

// Cuts the body of an event stream into lines as its bytes arrive. A line ends at CR LF, LF or
// CR and nowhere else: the other Unicode line separators (U+0085, U+2028, U+2029) may stand raw
// inside a JSON string, and cutting there would break the message that holds them. Empty lines
// carry nothing and are skipped.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

class MCPLineReader
{
public:
    static constexpr qsizetype unlimited = -1;

    // A line longer than `maxLineBytes` (ended or still growing) stops the reader.
    explicit MCPLineReader(qsizetype maxLineBytes = unlimited);

    // Takes more of the stream; false once a line has grown past the limit.
    bool append(QByteArrayView bytes);
    // The next complete line without its break, or nothing until more bytes arrive (or after the
    // limit was passed).
    std::optional<QByteArray> takeLine();
    // At the end of the stream, once takeLine() gives nothing more: the last line, which no break
    // ended, when it is not empty.
    std::optional<QByteArray> takeRest();

    bool isOverLimit() const { return m_overLimit; }

private:
    bool tooLong(qsizetype length) const { return m_maxLineBytes != unlimited && length > m_maxLineBytes; }

    qsizetype m_maxLineBytes;
    QByteArray m_buffer;
    qsizetype m_lineStart = 0; // where the line being read begins
    qsizetype m_scanned = 0; // bytes from m_lineStart on that hold no break
    qsizetype m_unended = 0; // bytes after the last break received
    bool m_overLimit = false;
};
