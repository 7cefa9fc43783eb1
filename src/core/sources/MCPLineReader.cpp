#include "sources/MCPLineReader.h"

MCPLineReader::MCPLineReader(qsizetype maxLineBytes)
    : m_maxLineBytes(maxLineBytes)
{ }

bool MCPLineReader::append(QByteArrayView bytes)
{
    if (m_overLimit)
        return false;
    // Drop what was handed out before growing the buffer, so it holds one partial line at most
    // beside the new bytes.
    if (m_lineStart > 0) {
        m_buffer.remove(0, m_lineStart);
        m_lineStart = 0;
    }
    m_buffer.append(bytes);
    // A line still growing may already be too long, before its break arrives. Only the new bytes
    // are searched, so a long line arriving in many pieces costs no more than its length.
    const qsizetype lastBreak = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
    m_unended = lastBreak < 0 ? m_unended + bytes.size() : bytes.size() - (lastBreak + 1);
    if (tooLong(m_unended))
        m_overLimit = true;
    return !m_overLimit;
}

std::optional<QByteArray> MCPLineReader::takeLine()
{
    while (!m_overLimit) {
        const char *begin = m_buffer.constData() + m_lineStart;
        const char *end = m_buffer.constData() + m_buffer.size();
        const char *at = begin + m_scanned;
        while (at != end && *at != '\n' && *at != '\r')
            ++at;
        if (at == end) {
            m_scanned = at - begin;
            return std::nullopt;
        }
        const qsizetype length = at - begin;
        const qsizetype start = m_lineStart;
        // CR LF is one break; a lone CR or LF too. Either way the empty line between a CR and its
        // LF is skipped below like every other empty line.
        m_lineStart += length + 1;
        m_scanned = 0;
        if (tooLong(length)) {
            m_overLimit = true;
            return std::nullopt;
        }
        if (length > 0)
            return m_buffer.mid(start, length);
    }
    return std::nullopt;
}

std::optional<QByteArray> MCPLineReader::takeRest()
{
    if (m_overLimit || m_lineStart >= m_buffer.size())
        return std::nullopt;
    QByteArray rest = m_buffer.mid(m_lineStart);
    m_buffer.clear();
    m_lineStart = 0;
    m_scanned = 0;
    m_unended = 0;
    return rest;
}
