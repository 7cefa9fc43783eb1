/*
 * Turns the text of a hand-off document into a record and groups such records by session. parse
 * first collects the key and value lines at the top, then the lines under each heading, and
 * finally fills the record from these two tables, using date and percent for the typed values.
 * Unreadable values leave a field at its default instead of failing the document.
 */
#include "handoffs/Handoff.h"
#include "handoffs/SessionKey.h"
#include "support/Json.h"
#include "support/Text.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Blanks, tabs and the carriage return of a CRLF line end.
QStringView trimmed(QStringView line)
{
    while (!line.isEmpty() && (Text::isBlank(line.front().unicode()) || line.front() == u'\r'))
        line = line.sliced(1);
    while (!line.isEmpty() && (Text::isBlank(line.back().unicode()) || line.back() == u'\r'))
        line.chop(1);
    return line;
}

// The length test makes this usable on text of unknown size. Only the ASCII digits count, so
// digits of other scripts are refused.
bool digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    if (at + count > text.size())
        return false;
    for (qsizetype i = at; i < at + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

// Expects digitsAt to have accepted the same range; sliced must not run past the end.
int number(QStringView text, qsizetype at, qsizetype count)
{
    return text.sliced(at, count).toInt();
}

} // namespace

namespace HandoffParser {

// The shortest valid text is 19 characters of date and time plus "Z", so the size test also makes
// reading the character at 19 valid.
std::optional<QDateTime> date(QStringView text)
{
    // yyyy-MM-ddTHH:mm:ss
    if (text.size() < 20 || !digitsAt(text, 0, 4) || text[4] != u'-' || !digitsAt(text, 5, 2) || text[7] != u'-'
        || !digitsAt(text, 8, 2) || text[10] != u'T' || !digitsAt(text, 11, 2) || text[13] != u':'
        || !digitsAt(text, 14, 2) || text[16] != u':' || !digitsAt(text, 17, 2))
        return std::nullopt;
    const QDate day(number(text, 0, 4), number(text, 5, 2), number(text, 8, 2));
    const int hour = number(text, 11, 2);
    const int minute = number(text, 14, 2);
    const int second = number(text, 17, 2);
    if (!day.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    qsizetype at = 19;
    int millis = 0;
    if (text[at] == u'.') {
        const qsizetype start = ++at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
            ++at;
        if (at == start)
            return std::nullopt;
        // Padding and cutting give exactly three digits: "5" becomes "500", and "1239" becomes
        // "123", truncated rather than rounded.
        const QString fraction = (text.sliced(start, at - start).toString() + u"00"_s).left(3);
        millis = fraction.toInt();
    }
    int offsetSeconds = 0;
    const QStringView zone = text.sliced(at);
    if (zone == u"Z") {
        offsetSeconds = 0;
    } else if ((zone.size() == 6 && zone[3] == u':' && digitsAt(zone, 1, 2) && digitsAt(zone, 4, 2))
        || (zone.size() == 5 && digitsAt(zone, 1, 4))) {
        if (zone[0] != u'+' && zone[0] != u'-')
            return std::nullopt;
        const int hours = number(zone, 1, 2);
        // Counting from the end finds the minutes in both forms, "+01:00" and "+0100".
        const int minutes = number(zone, zone.size() - 2, 2);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        // "-0530" gives (5 * 60 + 30) * 60 * -1 = -19800.
        offsetSeconds = (hours * 60 + minutes) * 60 * (zone[0] == u'-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // The clock reading is first taken as if it were UTC, then the offset is subtracted: 12:00 at
    // +02:00 becomes 10:00 UTC.
    const QDateTime local(day, QTime(hour, minute, second, millis), Qt::UTC);
    const QDateTime instant = local.addSecs(-offsetSeconds);
    return Json::isStorableInstant(instant) ? std::optional(instant) : std::nullopt;
}

std::optional<int> percent(QStringView text)
{
    QString plain = trimmed(text).toString();
    plain.remove(u'%');
    // Trimmed a second time because "80 %" leaves a blank behind once the sign is gone.
    const QStringView rest = trimmed(plain);
    qsizetype at = 0;
    if (!rest.isEmpty() && (rest[0] == u'+' || rest[0] == u'-'))
        at = 1;
    // Empty text and a lone sign end here.
    if (at == rest.size())
        return std::nullopt;
    for (qsizetype i = at; i < rest.size(); ++i) {
        if (rest[i] < u'0' || rest[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = rest.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // "250" gives 100 and "-5" gives 0.
    return int(std::clamp<qlonglong>(value, 0, 100));
}

Handoff parse(QStringView text, const QString &path, const QDateTime &fallbackDate)
{
    const QList<QStringView> lines = text.split(u'\n');
    QHash<QString, QString> front;
    qsizetype bodyStart = 0;
    // The block counts only when it opens on the very first line. Without a closing line nothing
    // is read from it and bodyStart stays 0, so the sections are still found.
    if (!lines.isEmpty() && trimmed(lines.first()) == u"---") {
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (trimmed(lines[i]) != u"---")
                continue;
            for (qsizetype j = 1; j < i; ++j) {
                // Splitting at the first colon keeps later ones in the value, which a time like
                // "10:00:00" needs. When a key is repeated, the last line wins.
                const qsizetype colon = lines[j].indexOf(u':');
                if (colon >= 0)
                    front.insert(
                        trimmed(lines[j].first(colon)).toString(), trimmed(lines[j].sliced(colon + 1)).toString());
            }
            bodyStart = i + 1;
            break;
        }
    }

    QHash<QString, QStringList> sections;
    QStringList *current = nullptr;
    for (qsizetype i = bodyStart; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        // Tested on the untrimmed line, so an indented heading is ordinary text, and so is "### ",
        // whose third character is no blank.
        if (line.startsWith(u"## ")) {
            // The pointer leads into the hash, and inserting another heading may move its entries;
            // it stays valid because it is replaced at each insertion. A repeated heading adds to
            // the same list.
            current = &sections[trimmed(line.sliced(3)).toString().toLower()];
            continue;
        }
        // Text before the first heading is dropped.
        if (!current)
            continue;
        const QStringView kept = trimmed(line);
        if (!kept.isEmpty())
            current->append(kept.toString());
    }

    Handoff handoff;
    handoff.path = path;
    handoff.project = front.value(u"project"_s);
    const QString branch = front.value(u"branch"_s);
    if (!branch.isEmpty() && branch != u"-")
        handoff.branch = branch;
    if (const QString session = front.value(u"session_id"_s); !session.isEmpty())
        handoff.sessionID = session;
    handoff.created = fallbackDate;
    if (front.contains(u"created"_s)) {
        // An unreadable date keeps the fallback, so created is never left to a failed parse.
        if (const auto created = date(front.value(u"created"_s)))
            handoff.created = *created;
    }
    handoff.stand = sections.value(u"stand"_s).join(u'\n');
    handoff.nextSteps = sections.value(u"nächste schritte"_s);
    handoff.openQuestions = sections.value(u"offene fragen"_s).join(u'\n');
    for (const QString &line : sections.value(u"wichtige pfade"_s))
        handoff.importantPaths.append(line.startsWith(u"- ") ? line.sliced(2) : line);
    if (front.contains(u"progress"_s))
        handoff.progress = percent(front.value(u"progress"_s));
    // Any goal that starts with a parenthesis is taken for a placeholder.
    if (const QString goal = front.value(u"goal"_s); !goal.isEmpty() && !goal.startsWith(u'('))
        handoff.goal = goal;
    if (front.contains(u"eta"_s))
        handoff.eta = date(front.value(u"eta"_s));
    return handoff;
}

} // namespace HandoffParser

QString Handoff::sessionKey() const
{
    // The identifier is sanitized here as well, so spellings that sanitize to the same key count
    // as one session.
    return sessionID ? SessionKey::sanitizedID(*sessionID) : path;
}

// Compares no dates: the first document of a key wins, so the caller's order decides which one is
// kept.
QList<Handoff> Handoff::newestPerSession(const QList<Handoff> &handoffs)
{
    QList<Handoff> kept;
    QSet<QString> seen;
    for (const Handoff &handoff : handoffs) {
        const QString key = handoff.sessionKey();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(handoff);
    }
    return kept;
}
