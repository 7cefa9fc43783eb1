#pragma once

// A backup: a self-describing copy of the whole state document in a ".kolvexa" file of its own.
// Exported by hand, written once a day into the backup folder, and written as a safety copy of
// the current state right before an import replaces it. Read strictly: whole or not at all.

#include "model/StoredState.h"
#include "storage/JSONStore.h"
#include "support/Calendar.h"

#include <QByteArray>
#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

struct Backup
{
    static constexpr qint64 maximumSize = 33554432; // 32 MiB, for files and buffers alike
    static constexpr qint64 currentFormatVersion = 1;
    static constexpr QLatin1StringView dailyPrefix { "Mirelo-Tagessicherung-" };
    static constexpr QLatin1StringView legacyDailyPrefix { "Kolvexa-Tagessicherung-" }; // recognised, never written
    static constexpr QLatin1StringView safetyCopyPrefix { "Mirelo-vor-Import-" };
    static constexpr QLatin1StringView suffix { ".kolvexa" };

    qint64 formatVersion = currentFormatVersion;
    QString appVersion;
    QDateTime createdAt;
    StoredState state;

    friend bool operator==(const Backup &, const Backup &) = default;

    struct ReadError
    {
        enum class Kind {
            NewerVersion, // formatVersion 2 or more: written by a later version
            UnknownVersion, // formatVersion 0 or less
            TooLarge, // more than maximumSize bytes
            Damaged, // anything else
        };
        Kind kind = Kind::Damaged;
        qint64 version = 0; // the version found, for the first two kinds
        friend bool operator==(const ReadError &, const ReadError &) = default;
    };

    struct Read; // the backup, or why it cannot be read

    // `now` stamps dismissals migrated from the legacy key of an old state document.
    static Read read(const QString &path, const QDateTime &now);
    static Read decode(const QByteArray &bytes, const QDateTime &now);

    // The backup's JSON form; fails (with why) only when the state holds a value without one.
    JSONStore::Encoding encode() const;

    // Writes a backup of `state` to `path` atomically, creating missing folders and replacing
    // a file that is there. Nothing on success, else why not.
    static std::optional<QString> write(
        const QString &path, const StoredState &state, const QString &appVersion, const QDateTime &createdAt);

    struct Written
    {
        QString path;
        std::optional<QString> error;
    };
    // "Mirelo-vor-Import-<stamp>.kolvexa" in `folder`, or with "-<UUID>" before the suffix when
    // that name is taken.
    static Written writeSafetyCopy(
        const StoredState &state, const QString &folder, const QString &appVersion, const QDateTime &now);

    // The file name of the daily backup of a day.
    static QString dailyName(const QString &dayKey);
    // A daily backup's name with either prefix, whose day key formats back to the same text.
    static bool isDailyName(QStringView name, const Calendar &calendar);
    // Removes all but the first `keep` daily backups of `folder`, names sorted descending:
    // newest first within a prefix, and legacy names after every current one, so they go first.
    // Other files are never touched. Nothing on success, else the first failure.
    static std::optional<QString> rotate(const QString &folder, int keep, const Calendar &calendar);

    // Importing, the part that touches files: writes the safety copy of `current` beside the
    // state file, takes the backup's state with an empty write-back queue (nothing imported is
    // written back to the sources), lets `prepare` bring it to today (the day rollover of the
    // state object), and saves it through `store`. The state object then publishes the state.
    struct Imported
    {
        std::optional<StoredState> state; // nothing when the import failed and nothing changed
        QString safetyCopyPath; // written even when saving failed afterwards
        std::optional<QString> error;
    };
    static Imported import(const Backup &backup, const JSONStore &store, const StoredState &current,
        const QString &appVersion, const QDateTime &systemNow, const std::function<void(StoredState &)> &prepare);
};

struct Backup::Read
{
    std::optional<Backup> backup;
    std::optional<ReadError> error;
    explicit operator bool() const { return backup.has_value(); }
};
