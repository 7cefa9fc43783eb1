/*
 * Turns the launch switches into the options of the state object; in sample mode the attachment
 * folder has to pass a privacy check before it is used.
 */
#include "launch/StateOptions.h"

#include "launch/TestSwitches.h"
#include "storage/PrivateFolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace StateOptions {

AttachmentFiles attachmentFiles(const TestSwitches &switches)
{
    if (!switches.sampleMode())
        return AttachmentFiles::standardDirectory();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString folder = runtime.isEmpty() ? QString() : QDir(runtime).filePath(u"kolvexa-dry-attachments"_s);
    // The parent is checked first, so nothing is created below a folder that is not private. The
    // result of mkdir is ignored because it also fails when the folder exists from an earlier run;
    // the second check decides either way.
    if (!folder.isEmpty() && PrivateFolder::isPrivate(runtime)) {
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
        if (PrivateFolder::isPrivate(folder))
            return { folder };
    }
    // Without a private folder images cannot be added in a demonstration, and nothing is deleted.
    qWarning().noquote() << "Kolvexa dry run: no private runtime folder for attachments";
    return { QString() };
}

AppState::Options forSwitches(const TestSwitches &switches)
{
    return { attachmentFiles(switches), switches.onboardingOverride() };
}

} // namespace StateOptions
