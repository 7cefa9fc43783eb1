#pragma once

// The folder that holds the image files of item attachments, and the only code that creates or
// deletes files in it.

#include "model/Attachment.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

struct AttachmentFiles
{
    // Absolute path of the folder.
    QString directory;

    // "attachments" in the application's data folder; nothing is created here.
    static AttachmentFiles standardDirectory();

    // A fresh file URL in the folder, named by a new UUID and the cleaned, lower-cased extension
    // ("png" when nothing of it is left). Creates the folder first; nothing when that fails, with
    // the reason in `error`.
    std::optional<QUrl> newURL(const QString &extension, QString *error = nullptr) const;

    // Copies the image into the folder and returns its attachment; the source stays where it is.
    // Nothing when the folder cannot be made or the copy fails, with the reason in `error`.
    std::optional<Attachment> importImage(const QUrl &source, const QDateTime &now, QString *error = nullptr) const;

    // Deletes each file whose own folder, with links and ".." resolved, is this folder; paths
    // anywhere else are left alone. Failures are passed over.
    void remove(const QSet<QString> &paths) const;

    friend bool operator==(const AttachmentFiles &, const AttachmentFiles &) = default;
};
