#pragma once

// The contacts the user marked as sent, remembered across starts in the user defaults under
// "linkedin.sentContactIDs". The program never sends anything: "sent" is the user's own mark.
// The set only grows; there is no way to unmark. Main thread only.

#include <QObject>
#include <QSet>
#include <QString>

class QSettings;

class LinkedInProgress : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *settingsKey = "linkedin.sentContactIDs";

    // Reads the stored set once; the defaults must outlive this object.
    explicit LinkedInProgress(QSettings &defaults, QObject *parent = nullptr);

    const QSet<QString> &sent() const { return m_sent; }
    bool isSent(const QString &id) const { return m_sent.contains(id); }
    // Adds the identifier and writes the whole set at once, even when it was in already.
    void markSent(const QString &id);

Q_SIGNALS:
    void sentChanged();

private:
    QSettings &m_defaults;
    QSet<QString> m_sent;
};
