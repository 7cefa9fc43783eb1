#include "system/ProcProcessTable.h"

#include <QDir>
#include <QFileInfo>

ProcProcessTable::ProcProcessTable(QString root)
    : m_root(std::move(root))
{ }

QStringList ProcProcessTable::executablePaths() const
{
    QStringList paths;
    const QStringList entries = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        entry.toUInt(&numeric);
        if (!numeric)
            continue;
        // Another user's process, a kernel thread or one that just ended has no readable link.
        QString target = QFileInfo(m_root + u'/' + entry + QStringLiteral("/exe")).symLinkTarget();
        // A program replaced on disk while it runs (an update) still runs under its old name.
        const QLatin1StringView deleted(" (deleted)");
        if (target.endsWith(deleted))
            target.chop(deleted.size());
        if (!target.isEmpty())
            paths.append(target);
    }
    return paths;
}
