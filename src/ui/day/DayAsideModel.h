#pragma once

// The view model of the aside column's own cards: the next three items, the open tasks (those
// without an overdue deadline, the overdue ones and those moved to tomorrow, five of each at
// most) and the planner's latest changes.
//
// Lists:
// - `next`: key (item identifier), title, category (raw value), line ("09:30 · in 20 min").
// - `undated`, `overdue`, `deferred`: key (task identifier), title.
// - `changes`: key (change identifier), what (what the change did).

#include "kit/DaySurfaceModel.h"
#include "kit/RowModel.h"

class DayAsideModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RowModel *next READ next CONSTANT)
    Q_PROPERTY(RowModel *undated READ undated CONSTANT)
    Q_PROPERTY(RowModel *overdue READ overdue CONSTANT)
    Q_PROPERTY(RowModel *deferred READ deferred CONSTANT)
    Q_PROPERTY(RowModel *changes READ changes CONSTANT)
    // The "… more" lines below each task list; empty when the list shows everything.
    Q_PROPERTY(QString undatedMore READ undatedMore NOTIFY textsChanged)
    Q_PROPERTY(QString overdueMore READ overdueMore NOTIFY textsChanged)
    Q_PROPERTY(QString deferredMore READ deferredMore NOTIFY textsChanged)
    Q_PROPERTY(QString overdueHeader READ overdueHeader NOTIFY textsChanged)
    Q_PROPERTY(bool openEmpty READ openEmpty NOTIFY textsChanged)
    Q_PROPERTY(QString changesHeader READ changesHeader NOTIFY textsChanged)

public:
    explicit DayAsideModel(QObject *parent = nullptr);

    RowModel *next() const { return m_next; }
    RowModel *undated() const { return m_undated; }
    RowModel *overdue() const { return m_overdue; }
    RowModel *deferred() const { return m_deferred; }
    RowModel *changes() const { return m_changes; }
    QString undatedMore() const { return m_texts.undatedMore; }
    QString overdueMore() const { return m_texts.overdueMore; }
    QString deferredMore() const { return m_texts.deferredMore; }
    QString overdueHeader() const { return m_texts.overdueHeader; }
    bool openEmpty() const { return m_texts.openEmpty; }
    QString changesHeader() const { return m_texts.changesHeader; }

    // "in 20 min" or "in 1:05 h" from now to a start.
    QString untilText(const QDateTime &start) const;

    // Lets the planner distribute the open tasks anew over the rest of the day.
    Q_INVOKABLE void distribute();

Q_SIGNALS:
    void textsChanged();

protected:
    void recompute() override;

private:
    struct Texts
    {
        QString undatedMore;
        QString overdueMore;
        QString deferredMore;
        QString overdueHeader;
        bool openEmpty = true;
        QString changesHeader;
        friend bool operator==(const Texts &, const Texts &) = default;
    };

    QString moreLine(qsizetype count) const;

    RowModel *m_next;
    RowModel *m_undated;
    RowModel *m_overdue;
    RowModel *m_deferred;
    RowModel *m_changes;
    Texts m_texts;
};
