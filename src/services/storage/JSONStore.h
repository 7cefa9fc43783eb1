#pragma once

// The state file: ~/.local/share/Kolvexa/state.json.
//
// A damaged file is never thrown away and never blocks the start: it is copied aside under a
// time-stamped name, read key by key, so one bad value costs only that value, and replaced by
// what could be read. A file
// that is there but cannot be read at all (no permission, an I/O error, a folder in its place)
// is a different matter: starting empty is fine, but saving that empty state over it would
// destroy the user's data, so the store then refuses every save for the rest of the run.

#include "model/StoredState.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class JSONStore
{
public:
    explicit JSONStore(QString path);

    // GenericDataLocation + "Kolvexa/state.json", worked out at each use; nothing is created.
    static QString defaultPath();
    const QString &path() const { return m_path; }

    // The one encoder of the state file, backups and safety copies: pretty-printed with sorted
    // keys. Points in time are already whole-second UTC texts in the values.
    static QByteArray encode(const QJsonObject &object);
    // Creates the folder with its missing parents, then writes into a temporary file that
    // replaces `path` only when complete, so a reader never sees half a file and a failed write
    // leaves the previous one. Nothing on success, else why it failed.
    static std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes);

    // The encoded state, or why it has no JSON form (a NaN somewhere), and the key paths of the
    // points in time that had to be written as the nearest one the reader takes.
    struct Encoding
    {
        QByteArray bytes;
        std::optional<QString> error;
        QStringList clamped;
    };
    static Encoding encode(const StoredState &state);
    // Logs each key path of `clamped` the first time this store meets it: a value left out of
    // range is reported once per run, not at every save.
    void reportClamped(const QStringList &clamped) const;

    // Writes the whole document; nothing on success, else why not. Refused after a load that
    // had to keep the file as it was (see keptFileReason).
    std::optional<QString> save(const StoredState &state) const;
    // The same with bytes from encode(), for a caller that skips unchanged bytes.
    std::optional<QString> write(const QByteArray &bytes) const;

    struct Loaded
    {
        enum class Outcome {
            Missing, // no file: a fresh start
            Read, // decoded strictly
            Salvaged, // damaged: set aside, then read key by key
            Unusable, // damaged beyond salvage (not JSON, or no object at the top): set aside
            Unreadable, // there but not readable: left untouched
        };
        Outcome outcome = Outcome::Missing;
        std::optional<StoredState> state; // nothing means: start from the defaults
        QString problem; // what was wrong, for the log
        QString setAsidePath; // where the damaged file went; empty when nowhere
    };
    // Reads the file once at start-up; `now` stamps the name of a damaged file set aside and
    // the dismissals migrated from the legacy key.
    Loaded load(const QDateTime &now);

    // Why saves are refused in this run: the file could not be read, or it was damaged and
    // could not be copied aside. Nothing when saving is fine.
    const std::optional<QString> &keptFileReason() const { return m_keptFileReason; }
    // The same for the user: which of the two, and for an unreadable file what the system said.
    struct KeptFile
    {
        enum class Why { Unreadable, NotSetAside };
        Why why = Why::Unreadable;
        QString problem;
        friend bool operator==(const KeptFile &, const KeptFile &) = default;
    };
    const std::optional<KeptFile> &keptFile() const { return m_keptFile; }

private:
    // Writes the damaged file's bytes to "state.corrupt-<stamp>.json", or to
    // "state.corrupt-<stamp>-<UUID>.json" when that name is taken, and syncs them to the disk;
    // the path they went to, or nothing when both failed.
    std::optional<QString> backUpCorruptFile(const QByteArray &bytes, const QDateTime &now) const;

    QString m_path;
    std::optional<QString> m_keptFileReason;
    std::optional<KeptFile> m_keptFile;
    mutable QSet<QString> m_reportedClamps;
};
