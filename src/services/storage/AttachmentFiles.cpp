#include "storage/AttachmentFiles.h"

#include "support/Uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

using namespace Qt::StringLiterals;

AttachmentFiles AttachmentFiles::standardDirectory()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return { QDir(data).filePath(u"Kolvexa/attachments"_s) };
}

std::optional<QUrl> AttachmentFiles::newURL(const QString &extension, QString *error) const
{
    if (!QDir().mkpath(directory)) {
        if (error)
            *error = u"cannot create the folder %1"_s.arg(directory);
        return std::nullopt;
    }
    // Only letters and digits, so an extension from a file name can never leave the folder.
    QString cleaned;
    for (const QChar c : extension.toLower()) {
        if (c.isLetterOrNumber())
            cleaned.append(c);
    }
    if (cleaned.isEmpty())
        cleaned = u"png"_s;
    const QString name = Uuid::text(QUuid::createUuid()) + u'.' + cleaned;
    return QUrl::fromLocalFile(QDir(directory).filePath(name));
}

std::optional<Attachment> AttachmentFiles::importImage(const QUrl &source, const QDateTime &now, QString *error) const
{
    const QFileInfo sourceInfo(source.toLocalFile());
    const std::optional<QUrl> target = newURL(sourceInfo.suffix(), error);
    if (!target)
        return std::nullopt;
    const QString targetPath = target->toLocalFile();
    QFile file(sourceInfo.filePath());
    if (!file.copy(targetPath)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    Attachment attachment;
    attachment.id = Uuid::text(QUuid::createUuid());
    attachment.kind = Attachment::Kind::Image;
    attachment.name = sourceInfo.fileName();
    attachment.location = targetPath;
    attachment.addedAt = now;
    return attachment;
}

void AttachmentFiles::remove(const QSet<QString> &paths) const
{
    const QString folder = QFileInfo(directory).canonicalFilePath();
    if (folder.isEmpty())
        return; // no folder, so nothing of ours to delete
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // Paths come from stored data: only absolute ones name a file we made.
        if (!info.isAbsolute() || info.fileName() == u"."_s || info.fileName() == u".."_s)
            continue;
        // The folder that holds the file itself: symbolic links and ".." in it are resolved, the
        // file's own name is not, so a link in our folder is removed as a link.
        if (info.absoluteDir().canonicalPath() != folder)
            continue;
        if (info.isSymLink() || info.isFile())
            QFile::remove(info.absoluteFilePath());
    }
}
