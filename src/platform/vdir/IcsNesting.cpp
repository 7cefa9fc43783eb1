#include "vdir/IcsNesting.h"

#include <QByteArrayView>

namespace IcsNesting {

namespace {

enum class Boundary { None, Begin, End };

// The kind of a content line from its name: what precedes the first ";" or ":".
Boundary boundaryOf(QByteArrayView name)
{
    if (name.compare("BEGIN", Qt::CaseInsensitive) == 0)
        return Boundary::Begin;
    if (name.compare("END", Qt::CaseInsensitive) == 0)
        return Boundary::End;
    return Boundary::None;
}

} // namespace

bool deeperThan(const QByteArray &document, int levels)
{
    int depth = 0;
    // The name of the content line being read, gathered across folded lines; longer names are of
    // no interest and are not kept.
    QByteArray name;
    bool nameEnded = false;
    const auto endLine = [&] {
        switch (boundaryOf(name)) {
        case Boundary::Begin:
            ++depth;
            break;
        case Boundary::End:
            depth = std::max(depth - 1, 0);
            break;
        case Boundary::None:
            break;
        }
        name.clear();
        nameEnded = false;
        return depth > levels;
    };
    const qsizetype size = document.size();
    bool lineStart = true;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = document.at(i);
        if (lineStart) {
            lineStart = false;
            // A line that begins with a space or a tab continues the one before.
            if (c == ' ' || c == '\t')
                continue;
            if (endLine())
                return true;
        }
        if (c == '\n') {
            lineStart = true;
            continue;
        }
        if (nameEnded || c == '\r')
            continue;
        if (c == ';' || c == ':' || name.size() > 5)
            nameEnded = true;
        else
            name.append(c);
    }
    return endLine();
}

} // namespace IcsNesting
