/*
 * Logs what a read left out, one line for each of three groups, and stays silent about a group
 * that is empty or equal to what the previous call passed. In the two lists, the same names in
 * another order count as a change.
 */
#include "vdir/SkipLog.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcCalendarStore)

void SkipLog::note(const QStringList &skipped, const QStringList &tooLarge, const QMap<QString, QString> &unreadable)
{
    if (skipped != m_skipped && !skipped.isEmpty()) {
        qCInfo(lcCalendarStore).noquote()
            << u"skipped %1 files that are no iCalendar documents, the first of them %2"_s.arg(skipped.size())
                   .arg(skipped.first());
    }
    if (tooLarge != m_tooLarge && !tooLarge.isEmpty()) {
        qCInfo(lcCalendarStore).noquote()
            << u"skipped %1 files too large for a calendar item, the first of them %2"_s.arg(tooLarge.size())
                   .arg(tooLarge.first());
    }
    if (unreadable != m_unreadable && !unreadable.isEmpty()) {
        qCWarning(lcCalendarStore).noquote()
            << u"could not read %1 files, the first of them %2: %3"_s.arg(unreadable.size())
                   .arg(unreadable.firstKey(), unreadable.first());
    }
    // Stored even when empty, so files that vanish and later return are logged again.
    m_skipped = skipped;
    m_tooLarge = tooLarge;
    m_unreadable = unreadable;
}
