#pragma once

// Our entries in Claude Code's user settings: one command per event that runs our hook script.
// Pure edits of the file's bytes; the installer reads and writes the file around them. Every
// other key, group and hook entry of the user's file is kept as data.

#include <QByteArray>
#include <QString>

#include <optional>

namespace HookSettings {

// In this order.
inline constexpr const char *events[] = { "UserPromptSubmit", "PostToolUse", "Stop" };
// An entry is ours when its command names this file, wherever the file lies.
inline constexpr const char *scriptName = "kolvexa-claude-hook.sh";

struct MergeError
{
    enum class Kind {
        InvalidJSON, // the parser's message in `detail`
        NotAnObject, // the top level is no object
        HooksNotAnObject, // "hooks" is no object, or an event (in `detail`) no list of objects
        UnquotablePath, // the script's path (in `detail`) holds a NUL character
    };
    Kind kind = Kind::InvalidJSON;
    QString detail;
    friend bool operator==(const MergeError &, const MergeError &) = default;
};

struct Result
{
    QByteArray bytes;
    std::optional<MergeError> error; // then `bytes` is empty and the file must stay as it is
};

// The command of our entry: sh, the path quoted by `ShellQuote::quote`, the event; nothing for a
// path that cannot be quoted.
std::optional<QString> command(const QString &scriptPath, const QString &event);

// The file with our group appended to each event, old entries of ours removed first (so a
// second install changes nothing). Absent or blank contents are an empty object. A leading
// UTF-8 byte order mark is kept. Written pretty-printed with sorted keys and a final line feed.
Result installing(const std::optional<QByteArray> &contents, const QString &scriptPath);
// The file without our entries; the very same bytes when it holds none.
Result uninstalling(const QByteArray &contents);
// Whether every event has an entry of ours; false for anything unreadable.
bool isInstalled(const std::optional<QByteArray> &contents);
// Whether any event holds an entry of ours; false for anything unreadable.
bool containsOurs(const std::optional<QByteArray> &contents);

} // namespace HookSettings
