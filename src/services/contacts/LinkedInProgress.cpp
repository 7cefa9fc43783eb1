#include "contacts/LinkedInProgress.h"

#include <QSettings>

LinkedInProgress::LinkedInProgress(QSettings &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    // QSettings writes a list of one element as a plain string and reads it back as one in a
    // new process; toStringList() takes both, and any other kind of value gives nothing.
    const QVariant stored = m_defaults.value(QLatin1StringView(settingsKey));
    if (stored.typeId() == QMetaType::QStringList || stored.typeId() == QMetaType::QString
        || stored.typeId() == QMetaType::QVariantList) {
        const QStringList ids = stored.toStringList();
        for (const QString &id : ids) {
            if (!id.isEmpty())
                m_sent.insert(id);
        }
    }
}

void LinkedInProgress::markSent(const QString &id)
{
    const bool added = !m_sent.contains(id);
    m_sent.insert(id);
    QStringList ids(m_sent.cbegin(), m_sent.cend());
    ids.sort();
    m_defaults.setValue(QLatin1StringView(settingsKey), ids);
    m_defaults.sync();
    if (added)
        Q_EMIT sentChanged();
}

#include "moc_LinkedInProgress.cpp"
