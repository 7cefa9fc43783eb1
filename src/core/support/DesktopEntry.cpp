/*
 * Reads the text of a .desktop file into a DesktopEntry and writes Exec values back. Parsing goes
 * line by line and undoes the string escapes of each value first; only the finished Exec value
 * then goes through programOf, which strips the quoting. quotedExec applies the same two layers in
 * the opposite order, quoting before string escapes, so the order must stay mirrored on both
 * sides. displayName works later on the localized names that parse collected. No state is kept
 * between calls.
 */
#include "support/DesktopEntry.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Entries are small; a file beyond this is not a desktop entry worth reading.
constexpr qsizetype MaxEntryBytes = 256 * 1024;

// Backslash escapes of string values (\s, \n, \t, \r, \\).
QString unescapeValue(const QString &value)
{
    // An unknown escape loses its backslash and keeps the character, which also turns "\\" into
    // one backslash. A lone backslash at the very end has nothing to escape and stays.
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        default:
            out += next;
            break;
        }
    }
    return out;
}

// Exact match: "True" or "1" counts as false.
bool isTrue(const QString &value)
{
    return value == u"true"_s;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray &text)
{
    if (text.size() > MaxEntryBytes)
        return std::nullopt;
    DesktopEntry entry;
    QString type;
    QString exec;
    bool inEntry = false;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Any other group header switches reading off, so the Name or Exec of an additional
            // action group cannot overwrite those of the main group.
            inEntry = line == u"[Desktop Entry]"_s;
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without "=" (-1) and lines with an empty key (0). Only the first "="
        // separates, so a value may contain more of them.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescapeValue(line.mid(equals + 1).trimmed());
        if (key == u"Type"_s)
            type = value;
        else if (key == u"Name"_s)
            entry.name = value;
        else if (key.startsWith(u"Name["_s) && key.endsWith(u']'))
            entry.localizedNames.insert(key.mid(5, key.size() - 6), value);
        else if (key == u"Icon"_s)
            entry.icon = value;
        else if (key == u"StartupWMClass"_s)
            entry.startupWMClass = value;
        else if (key == u"Exec"_s)
            exec = value;
        else if (key == u"Hidden"_s)
            entry.hidden = isTrue(value);
        else if (key == u"NoDisplay"_s)
            entry.noDisplay = isTrue(value);
        else if (key == u"X-GNOME-Autostart-enabled"_s)
            entry.autostartEnabled = value != u"false"_s;
    }
    // Checked after the loop because keys come in any order. A hidden entry passes without a Type,
    // since it still has to mask entries of the same identifier; its program may be empty.
    if (type != u"Application"_s && !entry.hidden)
        return std::nullopt;
    entry.program = programOf(exec);
    return entry;
}

QString DesktopEntry::displayName(const QString &locale) const
{
    // "de_AT@euro" → "de_AT@euro", "de_AT", "de@euro", "de", as the freedesktop desktop-entry rules order them.
    const QString withoutModifier = locale.section(u'@', 0, 0);
    const QString modifier = locale.contains(u'@') ? locale.section(u'@', 1) : QString();
    const QString language = withoutModifier.section(u'_', 0, 0);
    QStringList candidates { locale, withoutModifier };
    if (!modifier.isEmpty())
        candidates << language + u'@' + modifier;
    candidates << language;
    // Repeated candidates, as "de" produces, only cost a lookup. Empty translations are passed
    // over, and an empty locale ends at the plain name.
    for (const QString &candidate : std::as_const(candidates)) {
        const auto found = localizedNames.constFind(candidate);
        if (!candidate.isEmpty() && found != localizedNames.constEnd() && !found->isEmpty())
            return *found;
    }
    return name;
}

QString DesktopEntry::programOf(const QString &exec)
{
    const QString trimmed = exec.trimmed();
    if (!trimmed.startsWith(u'"'))
        return trimmed.section(u' ', 0, 0, QString::SectionSkipEmpty);
    // A quoted first word: inside quotes, a backslash escapes the next character.
    QString program;
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c == u'"')
            return program;
        if (c == u'\\' && i + 1 < trimmed.size())
            program += trimmed.at(++i);
        else
            program += c;
    }
    // No closing quote was found, so the result is empty rather than a guess at where the word
    // ends.
    return {};
}

QString DesktopEntry::quotedExec(const QString &program)
{
    // For /opt/a$b this first loop gives "/opt/a\$b" within its quotes; the second doubles the
    // backslash to "/opt/a\\$b". One backslash in the path therefore ends up as four.
    QString quoted = u"\""_s;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    QString value;
    value.reserve(quoted.size() + 8);
    for (const QChar c : std::as_const(quoted)) {
        switch (c.unicode()) {
        case '\\':
            value += u"\\\\"_s;
            break;
        case '\n':
            value += u"\\n"_s;
            break;
        case '\t':
            value += u"\\t"_s;
            break;
        case '\r':
            value += u"\\r"_s;
            break;
        case '%':
            value += u"%%"_s;
            break;
        default:
            value += c;
        }
    }
    return value;
}
