/*
 * Edits the bytes of a settings file so that the listed events run the hook script, or no longer
 * do. The bytes are parsed into a document and its "hooks" section; the section is changed as a
 * copy, put back and turned into bytes again. Installing, uninstalling and the two queries all
 * enter through the same opening step, so they agree on which files can be read. An error ends the
 * edit with empty bytes, and because the changes are made on local copies, no half-done result
 * gets out.
 */
#include "handoffs/HookSettings.h"

#include "handoffs/ShellQuote.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

const QByteArray bom = "\xEF\xBB\xBF";

// When `error` is set, `document` stays empty. `bom` remembers the mark separately, because it is
// cut off before parsing and has to be put back on writing.
struct Parsed
{
    QJsonObject document;
    bool bom = false;
    std::optional<HookSettings::MergeError> error;
};

// Counts just the four white space characters of JSON, so any other byte goes on to the parser.
// Empty bytes are blank too.
bool blank(const QByteArray &bytes)
{
    return std::all_of(
        bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

Parsed parse(const std::optional<QByteArray> &contents)
{
    Parsed parsed;
    QByteArray bytes = contents.value_or(QByteArray());
    if (bytes.startsWith(bom)) {
        parsed.bom = true;
        bytes.remove(0, bom.size());
    }
    // Tested after the mark is cut off, so a file holding nothing but the mark also reads as an
    // empty document without an error.
    if (blank(bytes))
        return parsed;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        parsed.error = HookSettings::MergeError { HookSettings::MergeError::Kind::InvalidJSON, error.errorString() };
    else if (!document.isObject())
        parsed.error = HookSettings::MergeError { HookSettings::MergeError::Kind::NotAnObject, {} };
    else
        parsed.document = document.object();
    return parsed;
}

std::optional<HookSettings::MergeError> shapeError(const QString &key)
{
    return HookSettings::MergeError { HookSettings::MergeError::Kind::HooksNotAnObject, key };
}

// The "hooks" object, or an error when it is there but no object.
std::optional<HookSettings::MergeError> hooksSection(const QJsonObject &document, QJsonObject &section)
{
    const QJsonValue value = document.value("hooks"_L1);
    // A missing key is no error and leaves `section` as the caller passed it, so callers hand in
    // an empty one.
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isObject())
        return shapeError(u"hooks"_s);
    section = value.toObject();
    return std::nullopt;
}

// The document and its "hooks" section, or why they cannot be edited.
std::optional<HookSettings::MergeError> opened(
    const std::optional<QByteArray> &contents, Parsed &parsed, QJsonObject &section)
{
    parsed = parse(contents);
    if (parsed.error)
        return parsed.error;
    return hooksSection(parsed.document, section);
}

// An empty array passes, since no element fails the test.
bool arrayOfObjects(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    return std::all_of(array.begin(), array.end(), [](const QJsonValue &v) { return v.isObject(); });
}

// The groups of an event, or an error when it is there but no list of objects.
std::optional<HookSettings::MergeError> groups(const QJsonObject &section, const QString &event, QJsonArray &out)
{
    const QJsonValue value = section.value(event);
    if (value.isUndefined())
        return std::nullopt;
    if (!arrayOfObjects(value))
        return shapeError(event);
    out = value.toArray();
    return std::nullopt;
}

bool isOurs(const QJsonValue &entry)
{
    const QJsonValue command = entry.toObject().value("command"_L1);
    return command.isString() && command.toString().contains(QLatin1StringView(HookSettings::scriptName));
}

bool groupHasOurs(const QJsonValue &group)
{
    // A group of another shape counts as foreign, so `removingOurs` passes it on unchanged instead
    // of failing.
    const QJsonValue hooks = group.toObject().value("hooks"_L1);
    if (!arrayOfObjects(hooks))
        return false;
    const QJsonArray entries = hooks.toArray();
    return std::any_of(entries.begin(), entries.end(), isOurs);
}

// Works entry by entry, because a group can mix our entry with foreign ones: a group of one
// foreign entry and ours keeps the foreign one, a group of just ours goes altogether. Groups
// without ours are passed on as they are, even when their list is empty.
QJsonArray removingOurs(const QJsonArray &groups)
{
    QJsonArray kept;
    for (const QJsonValue &group : groups) {
        if (!groupHasOurs(group)) {
            kept.append(group);
            continue;
        }
        QJsonObject object = group.toObject();
        QJsonArray entries;
        for (const QJsonValue &entry : object.value("hooks"_L1).toArray()) {
            if (!isOurs(entry))
                entries.append(entry);
        }
        if (entries.isEmpty())
            continue;
        object.insert("hooks"_L1, entries);
        kept.append(object);
    }
    return kept;
}

HookSettings::Result written(const QJsonObject &document, bool withBom)
{
    QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Indented);
    // Qt's JSON coding does not carry every key through unchanged: a byte order mark inside a
    // key is lost, and the key may then read as a second "hooks" that hides ours. A file that
    // would not read back as the same document stays as it is.
    if (QJsonDocument::fromJson(bytes).object() != document)
        return { {},
            HookSettings::MergeError {
                HookSettings::MergeError::Kind::InvalidJSON, u"the settings would not read back as written"_s } };
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    // Added after the check above, which parses the JSON text without the mark.
    if (withBom)
        bytes.prepend(bom);
    return { bytes, std::nullopt };
}

HookSettings::Result failed(const HookSettings::MergeError &error)
{
    return { {}, error };
}

// How many of the events hold an entry of ours; none for a file that does not read.
int eventsWithOurs(const std::optional<QByteArray> &contents)
{
    Parsed parsed;
    QJsonObject section;
    if (opened(contents, parsed, section))
        return 0;
    // An event of the wrong shape simply does not count here, while the same event makes
    // installing fail.
    return int(std::count_if(std::begin(HookSettings::events), std::end(HookSettings::events), [&](const char *name) {
        QJsonArray list;
        if (groups(section, QString::fromLatin1(name), list))
            return false;
        return std::any_of(list.begin(), list.end(), groupHasOurs);
    }));
}

} // namespace

namespace HookSettings {

// For the path /opt/a b/x.sh and the event Stop this gives: sh '/opt/a b/x.sh' Stop. The event
// goes in unquoted, which suits the plain words in `events`.
std::optional<QString> command(const QString &scriptPath, const QString &event)
{
    const auto quoted = ShellQuote::quote(scriptPath);
    return quoted ? std::optional(u"sh "_s + *quoted + u' ' + event) : std::nullopt;
}

Result installing(const std::optional<QByteArray> &contents, const QString &scriptPath)
{
    Parsed parsed;
    QJsonObject section;
    if (const auto error = opened(contents, parsed, section))
        return failed(*error);
    for (const char *name : events) {
        const QString event = QString::fromLatin1(name);
        // Fresh for each event, because `groups` leaves it alone when the event is missing.
        QJsonArray list;
        if (const auto error = groups(section, event, list))
            return failed(*error);
        // Removing before appending leaves one entry of ours per event however often this runs,
        // and replaces a command that names an older script path.
        list = removingOurs(list);
        const auto line = command(scriptPath, event);
        if (!line)
            return failed({ MergeError::Kind::UnquotablePath, scriptPath });
        const QJsonObject entry {
            { "type"_L1, u"command"_s },
            { "command"_L1, *line },
            { "timeout"_L1, 10 },
        };
        list.append(QJsonObject { { "hooks"_L1, QJsonArray { entry } } });
        section.insert(event, list);
    }
    // `section` is a copy, so the changes reach the document only through this insert.
    parsed.document.insert("hooks"_L1, section);
    return written(parsed.document, parsed.bom);
}

Result uninstalling(const QByteArray &contents)
{
    Parsed parsed;
    QJsonObject section;
    if (const auto error = opened(contents, parsed, section))
        return failed(*error);
    // Stays false when nothing of ours was found; the contents then go back untouched rather than
    // reformatted by `written`.
    bool changed = false;
    for (const char *name : events) {
        const QString event = QString::fromLatin1(name);
        if (!section.contains(event))
            continue;
        QJsonArray list;
        if (const auto error = groups(section, event, list))
            return failed(*error);
        if (!std::any_of(list.begin(), list.end(), groupHasOurs))
            continue;
        list = removingOurs(list);
        if (list.isEmpty())
            section.remove(event);
        else
            section.insert(event, list);
        changed = true;
    }
    if (!changed)
        return { contents, std::nullopt };
    // Reached only after a removal, so a "hooks" object that was empty from the start stays in the
    // file.
    if (section.isEmpty())
        parsed.document.remove("hooks"_L1);
    else
        parsed.document.insert("hooks"_L1, section);
    return written(parsed.document, parsed.bom);
}

bool isInstalled(const std::optional<QByteArray> &contents)
{
    // An event counts once however many entries of ours it has, so two under one event cannot make
    // up for another event without any.
    return eventsWithOurs(contents) == int(std::size(events));
}

bool containsOurs(const std::optional<QByteArray> &contents)
{
    return eventsWithOurs(contents) > 0;
}

} // namespace HookSettings
