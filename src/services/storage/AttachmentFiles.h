#pragma once

// The folder that holds the image files of item attachments, and the only code that creates or
// deletes files in it.

#include "model/Attachment.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

struct AttachmentFiles
{
    // The largest file taken as a copy: a picture, not a disk image that fills the disk.
    static constexpr qint64 maxCopyBytes = qint64(100) * 1024 * 1024;

    // Why a copy was not made.
    enum class Refusal {
        NotAFile, // a folder, a pipe, a device or nothing at all
        TooLarge, // more than maxCopyBytes
        Failed, // the folder or the copy could not be written
    };

    // Absolute path of the folder.
    QString directory;

    // "attachments" in the application's data folder; nothing is created here.
    static AttachmentFiles standardDirectory();

    // A fresh file URL in the folder, named by a new UUID and the cleaned, lower-cased extension
    // ("png" when nothing of it is left). Creates the folder first; nothing when that fails, with
    // the reason in `error`. The folder is made, and kept, readable by this user alone.
    std::optional<QUrl> newURL(const QString &extension, QString *error = nullptr) const;

    // Copies the image into the folder and returns its attachment; the source stays where it is.
    // Only a regular file (links followed) of at most maxCopyBytes is copied: a pipe or a device
    // would never end. The copy is readable by this user alone, whatever the source's mode.
    // Nothing when the source is refused, the folder cannot be made or the copy fails, with the
    // reason in `error` and `refusal`. `cancelled`, when given, is asked between blocks and
    // stops the copy (leaving no file).
    std::optional<Attachment> importImage(const QUrl &source, const QDateTime &now, QString *error = nullptr,
        Refusal *refusal = nullptr, const std::function<bool()> &cancelled = {}) const;

    // Writes bytes as a new file of the folder, readable by this user alone; nothing is left
    // behind when that fails. The new file's path, or nothing.
    std::optional<QString> write(const QByteArray &bytes, const QString &extension, QString *error = nullptr) const;

    // Deletes each file whose own folder, with links and ".." resolved, is this folder; paths
    // anywhere else are left alone. Failures are passed over.
    void remove(const QSet<QString> &paths) const;

    friend bool operator==(const AttachmentFiles &, const AttachmentFiles &) = default;
};
