/*
 * Finds components in iCalendar text and edits their properties without rewriting the rest.
 * contentLines() joins folded lines but keeps each one's byte range in the document; components()
 * groups them with a stack of open BEGINs; edited() turns changes into replacements of those
 * ranges. The offsets hold only for the text they were read from, so after an edit the components
 * must be read again.
 */
#include "vdir/IcsText.h"

#include <algorithm>

namespace IcsText {

namespace {

// In bytes, without the line end; longer lines are folded.
constexpr qsizetype longestLine = 75;

QByteArray nameOf(const QByteArray &unfolded)
{
    qsizetype end = 0;
    while (end < unfolded.size() && unfolded.at(end) != ';' && unfolded.at(end) != ':')
        ++end;
    return unfolded.left(end).trimmed().toUpper();
}

// A quoted parameter may hold a colon: in X;P="a:b":c the one before c is found. The result is -1
// when there is none.
qsizetype colonOf(const QByteArray &unfolded)
{
    bool quoted = false;
    for (qsizetype i = 0; i < unfolded.size(); ++i) {
        const char c = unfolded.at(i);
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return i;
    }
    return -1;
}

// Each content line of the document with the offset of the line end of its last physical line.
struct Physical
{
    Line line;
    // The bytes themselves: "\r\n", "\n", or empty where the document stops without a newline.
    QByteArray lineEnd;
};

QList<Physical> contentLines(const QByteArray &document)
{
    QList<Physical> lines;
    qsizetype at = 0;
    while (at < document.size()) {
        qsizetype newline = document.indexOf('\n', at);
        const qsizetype next = newline < 0 ? document.size() : newline + 1;
        qsizetype contentEnd = newline < 0 ? document.size() : newline;
        if (contentEnd > at && document.at(contentEnd - 1) == '\r')
            --contentEnd;
        const QByteArray content = document.mid(at, contentEnd - at);
        const QByteArray lineEnd = document.mid(contentEnd, next - contentEnd);
        const bool continuation = !content.isEmpty() && (content.at(0) == ' ' || content.at(0) == '\t');
        if (continuation && !lines.isEmpty()) {
            // The fold's one space or tab is dropped. Moving the end along makes the range cover
            // all the physical lines, so an edit replaces the whole property.
            lines.last().line.unfolded += content.mid(1);
            lines.last().line.end = next;
            lines.last().lineEnd = lineEnd;
        } else {
            lines.append({ Line { at, next, {}, content }, lineEnd });
        }
        at = next;
    }
    // Only now, since a fold may split the name itself.
    for (Physical &physical : lines)
        physical.line.name = nameOf(physical.line.unfolded);
    return lines;
}

QByteArray folded(const QByteArray &line, const QByteArray &lineEnd)
{
    QByteArray out;
    qsizetype at = 0;
    qsizetype room = longestLine;
    while (line.size() - at > room) {
        // With 160 ASCII bytes the pieces are 75, 74 and 11: the space that opens each
        // continuation takes one byte of its room.
        qsizetype cut = at + room;
        // Never between the bytes of one UTF-8 character.
        while (cut > at + 1 && (uchar(line.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += line.mid(at, cut - at) + lineEnd + ' ';
        at = cut;
        room = longestLine - 1;
    }
    return out + line.mid(at) + lineEnd;
}

} // namespace

QList<Component> todos(const QByteArray &document)
{
    return components(document, "VTODO");
}

QList<Component> components(const QByteArray &document, const QByteArray &wanted)
{
    QList<Component> found;
    // The open components, innermost last, each with its place in `found` (or -1).
    QList<std::pair<QByteArray, qsizetype>> open;
    for (const Physical &physical : contentLines(document)) {
        const Line &line = physical.line;
        if (line.name == "BEGIN") {
            const QByteArray kind = value(line).trimmed().toUpper();
            // Remembers where the first nested component starts, because edited() puts new
            // properties ahead of it.
            if (!open.isEmpty() && open.last().second >= 0 && found[open.last().second].firstChild < 0)
                found[open.last().second].firstChild = line.begin;
            qsizetype index = -1;
            if (kind == wanted) {
                index = found.size();
                found.append(Component {});
                // Counted before this one is pushed: a VTODO directly inside VCALENDAR has depth
                // 1.
                found.last().depth = open.size();
            }
            open.append({ kind, index });
        } else if (line.name == "END") {
            const QByteArray kind = value(line).trimmed().toUpper();
            // An END that does not match the innermost open component is ignored and closes
            // nothing.
            if (!open.isEmpty() && open.last().first == kind) {
                if (open.last().second >= 0) {
                    Component &todo = found[open.last().second];
                    todo.endLine = line.begin;
                    todo.lineEnd = physical.lineEnd.isEmpty() ? QByteArray("\r\n") : physical.lineEnd;
                }
                open.removeLast();
            }
        } else if (!open.isEmpty() && open.last().second >= 0) {
            // Only the innermost component takes the line, so an alarm's properties do not end up
            // in its VTODO.
            found[open.last().second].properties.append(line);
        }
    }
    // A component without its END line is none.
    found.removeIf([](const Component &todo) { return todo.endLine == 0; });
    return found;
}

QByteArray value(const Line &line)
{
    const qsizetype colon = colonOf(line.unfolded);
    return colon < 0 ? QByteArray() : line.unfolded.mid(colon + 1);
}

QByteArray head(const Line &line)
{
    const qsizetype colon = colonOf(line.unfolded);
    // Without a colon the whole line is the head, and value() is empty.
    return colon < 0 ? line.unfolded : line.unfolded.left(colon);
}

QByteArray edited(const QByteArray &document, const Component &component, const QList<Change> &changes)
{
    struct Edit
    {
        qsizetype begin;
        qsizetype end;
        QByteArray text;
        // Keeps insertions at the same offset in the order of the changes, since std::sort is not
        // stable.
        qsizetype order;
    };
    QList<Edit> edits;
    for (const Change &change : changes) {
        // No lines means empty text, which removes the property where it exists and adds nothing
        // where it does not.
        QByteArray text;
        for (const QByteArray &line : change.lines)
            text += folded(line, component.lineEnd);
        bool placed = false;
        for (const Line &line : component.properties) {
            if (line.name != change.name)
                continue;
            // The first one is replaced where it stands, repetitions go.
            edits.append({ line.begin, line.end, placed ? QByteArray() : text, edits.size() });
            placed = true;
        }
        if (!placed && !text.isEmpty()) {
            const qsizetype at = component.firstChild >= 0 ? component.firstChild : component.endLine;
            edits.append({ at, at, text, edits.size() });
        }
    }
    std::sort(edits.begin(), edits.end(),
        [](const Edit &a, const Edit &b) { return a.begin != b.begin ? a.begin < b.begin : a.order < b.order; });
    QByteArray out;
    out.reserve(document.size() + 256);
    qsizetype at = 0;
    // Text between the edits is copied byte for byte.
    for (const Edit &edit : std::as_const(edits)) {
        out += document.mid(at, edit.begin - at);
        out += edit.text;
        at = edit.end;
    }
    out += document.mid(at);
    return out;
}

} // namespace IcsText
