/*
 * Builds the name and the Markdown text of a task file from a moment and a plan item. Nothing here
 * writes to disk or looks for an existing file, so a caller that meets a taken name has to ask
 * again with a higher counter.
 */
#include "handoffs/AgentTask.h"

#include "model/DayKey.h"
#include "model/Enums.h"
#include "model/PlanItem.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace AgentTask {

QString fileName(const QDateTime &now, const Calendar &calendar, int counter)
{
    const int minute = calendar.minuteOfDay(now);
    // Taken from the epoch count because the calendar is only asked for the minute.
    const int second = int(now.toSecsSinceEpoch() % 60);
    QString name = DayKey::string(now, calendar) + u'_'
        + u"%1%2%3"_s.arg(minute / 60, 2, 10, QChar(u'0'))
              .arg(minute % 60, 2, 10, QChar(u'0'))
              .arg(second, 2, 10, QChar(u'0'));
    if (counter > 0)
        name += u'-' + QString::number(counter);
    return name + QLatin1StringView(suffix);
}

QString markdown(const PlanItem &item)
{
    // The duration is in seconds and the division drops the rest: 1790 gives 29 Min.
    QStringList lines { u"# "_s + item.title, QString(), u"- Kategorie: "_s + Json::rawValue(item.category),
        u"- Geplante Dauer: %1 Min"_s.arg(qint64(item.duration) / 60) };
    if (item.firstStep && !item.firstStep->isEmpty())
        lines.append(u"- Erster Schritt: "_s + *item.firstStep);
    lines.append(u"- Bisher %1× verschoben"_s.arg(item.postponeCount));
    if (item.notes && !item.notes->isEmpty())
        lines.append({ QString(), u"## Notizen"_s, *item.notes });
    return lines.join(u'\n') + u'\n';
}

} // namespace AgentTask
