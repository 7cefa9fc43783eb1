#pragma once

// Tells the log which files a read of the calendar folders left out, once for each change of
// them rather than on every pull: a folder with thousands of empty or broken files would
// otherwise fill the log with the same names every few minutes.

#include <QMap>
#include <QString>
#include <QStringList>

class SkipLog
{
public:
    // The files the last read left out: no iCalendar documents, too large, and unreadable (with
    // why). Logs a line for each kind whose files changed since the last read.
    void note(const QStringList &skipped, const QStringList &tooLarge, const QMap<QString, QString> &unreadable);

private:
    QStringList m_skipped;
    QStringList m_tooLarge;
    QMap<QString, QString> m_unreadable;
};
