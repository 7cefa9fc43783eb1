#pragma once

// The progress card: the praise earned so far, each goal's road from its start to its deadline,
// and each habit's last twelve weeks, all computed afresh from the history once per burst of
// state changes. Which goal a done block counts for is decided once per item for all goals.
//
// Roles of `goals`: key, title, category, percent, steps, pace (raw: "open", "ahead", "onTrack",
// "behind", "overdue", "done"), paceLabel, todayShare, expectedPercent (-1 for none), marks
// (points: x the share of the way, y the steps, in day order), hasDeadline, start ("roadmap.start" text), daysLeft
// (text, empty for none), due, a11y. Roles of `habits`: key, title, category, since (text, empty for none), weeks (list
// of {key, count, current, beforeStart, help}), thisWeek, average, a11y.

#include "kit/DaySurfaceModel.h"
#include "kit/RowModel.h"
#include "support/Calendar.h"
#include "weekly/GoalRoadmap.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration>

class ProgressSectionModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    // The first three praise lines.
    Q_PROPERTY(QStringList praise READ praise NOTIFY praiseChanged)
    Q_PROPERTY(RowModel *goals READ goals CONSTANT)
    Q_PROPERTY(RowModel *habits READ habits CONSTANT)

public:
    explicit ProgressSectionModel(QObject *parent = nullptr);

    QStringList praise() const { return m_praise; }
    RowModel *goals() const { return m_goals; }
    RowModel *habits() const { return m_habits; }

Q_SIGNALS:
    void praiseChanged();

protected:
    void recompute() override;

private:
    void recomputePraise(const QMap<QString, int> &steps);
    void recomputeGoals(const QHash<QString, int> &today);
    void recomputeHabits();
    // The start of the day a key names, from the starts kept for the calendar in place.
    const std::optional<QDateTime> &dayStart(const QString &key);

    // A week of a habit row as the view gets it. The cells of the last evaluation are kept, so an
    // unchanged week is the same shared value again: rows are built and compared without
    // looking into it.
    struct WeekCell
    {
        QString key;
        int count = 0;
        bool current = false;
        bool beforeStart = false;
        QString help;
        friend bool operator==(const WeekCell &, const WeekCell &) = default;
        friend size_t qHash(const WeekCell &cell, size_t seed = 0)
        {
            return qHashMulti(seed, cell.key, cell.count, cell.current, cell.beforeStart, cell.help);
        }
    };

    QStringList m_praise;
    QHash<WeekCell, QVariant> m_weekCells;
    // The start of each history day met, for the calendar they were found in.
    GoalRoadmap::DayStarts m_dayStarts;
    Calendar m_dayStartsCalendar { QTimeZone::utc() };
    RowModel *m_goals;
    RowModel *m_habits;
};
