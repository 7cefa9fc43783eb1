/*
 * Builds a fresh home folder of sample files and hands out its path. handoffHome() calls build()
 * with the runtime folder and default settings; build() checks the parent and any existing folder
 * before it removes the old home, creates the new one and writes each sample file into it.
 */
#include "SampleHomeFolder.h"

#include "handoffs/FeierabendHandoffs.h"
#include "model/DaySettings.h"
#include "sample/SampleHome.h"
#include "storage/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSample, "com.zelmo.kolvexa.sample")

namespace SampleHomeFolder {

namespace {

// Whether `path` may be removed: nothing is there, or a real folder of ours.
bool mayReplace(const QString &path)
{
    struct stat info = {};
    // lstat() looks at a link itself, so even a link to a folder of ours is refused. Errors other
    // than a missing entry also count as a no.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

void write(const QString &home, const SampleHome::File &file)
{
    const QString path = QDir(home).filePath(file.path);
    if (!QDir().mkpath(QFileInfo(path).path()))
        return;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file.content) != file.content.size() || !out.commit())
        return;
    if (file.modified) {
        // The time is set after commit(), since writing would renew it. ReadWrite keeps the
        // content, whereas WriteOnly alone would truncate the file.
        QFile written(path);
        if (written.open(QIODevice::ReadWrite))
            written.setFileTime(file.modified->toLocalTime(), QFileDevice::FileModificationTime);
    }
}

} // namespace

std::optional<QString> build(
    const QString &parent, const QDateTime &now, const DaySettings &settings, const Calendar &calendar)
{
    if (!PrivateFolder::isPrivate(parent)) {
        qCWarning(lcSample) << "Kolvexa: no private runtime folder for the sample home:" << parent;
        return std::nullopt;
    }
    const QString home = QDir(parent).filePath(QLatin1StringView(folderName));
    if (!mayReplace(home)) {
        qCWarning(lcSample) << "Kolvexa: leaving" << home << "alone: it is not a folder of ours";
        return std::nullopt;
    }
    if (QFileInfo::exists(home))
        QDir(home).removeRecursively();
    // Mode 0700 shuts out other users from the start. If mkdir() fails because the old folder
    // could not be fully removed, that folder is still used when it is private.
    if (::mkdir(QFile::encodeName(home).constData(), 0700) != 0 && !PrivateFolder::isPrivate(home))
        return std::nullopt;
    QDir(home).mkpath(u".kolvexa/handoffs"_s);
    QDir(home).mkpath(u".kolvexa/runs"_s);

    const auto block = FeierabendHandoffs::latestBlock(now, settings, calendar);
    // Without a latest block the sample files are dated from the present moment.
    const QDateTime base = block ? block->start : now;
    for (const SampleHome::File &file : SampleHome::files(now, base, calendar))
        write(home, file);
    return home;
}

std::optional<QString> handoffHome(const QDateTime &now, const Calendar &calendar)
{
    static std::optional<QString> sampleHome;
    // Only a success is remembered: after a failure the next call tries again, while after a
    // success later values of `now` and `calendar` have no effect.
    if (!sampleHome) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        sampleHome = build(runtime, now, DaySettings(), calendar);
    }
    return sampleHome;
}

} // namespace SampleHomeFolder
