#pragma once

// The view model of the planner log, the day window's inbox pane: the planner's status with the
// time of its next run, the state of the two pulled sources, what the current plan changed
// (one row per change, in the plan's order) and the planning rules with the user's own limits.
//
// List `changes`: key (change id), kind (the kind's raw value), tag, what, why, state.

#include "kit/DaySurfaceModel.h"
#include "kit/RowModel.h"
#include "sources/PlannerService.h"

#include <QPointer>

class PlannerLogModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlannerService *planner READ planner WRITE setPlanner NOTIFY plannerChanged)

    Q_PROPERTY(bool running READ running NOTIFY logChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY logChanged)
    Q_PROPERTY(QString nextText READ nextText NOTIFY logChanged) // empty before the first run
    Q_PROPERTY(QString calendarLine READ calendarLine NOTIFY logChanged)
    Q_PROPERTY(QString yarvoLine READ yarvoLine NOTIFY logChanged)
    Q_PROPERTY(QString lastText READ lastText NOTIFY logChanged)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY logChanged)
    Q_PROPERTY(QStringList rules READ rules NOTIFY logChanged)
    Q_PROPERTY(RowModel *changes READ changes CONSTANT)

public:
    explicit PlannerLogModel(QObject *parent = nullptr);

    PlannerService *planner() const { return m_planner; }
    void setPlanner(PlannerService *planner);

    bool running() const { return m_log.running; }
    QString statusText() const { return m_log.statusText; }
    QString nextText() const { return m_log.nextText; }
    QString calendarLine() const { return m_log.calendarLine; }
    QString yarvoLine() const { return m_log.yarvoLine; }
    QString lastText() const { return m_log.lastText; }
    QString summaryText() const { return m_log.summaryText; }
    QStringList rules() const { return m_log.rules; }
    RowModel *changes() const { return m_changes; }

    // Starts a run of the planner at once; the view does not wait for it.
    Q_INVOKABLE void runNow();

Q_SIGNALS:
    void plannerChanged();
    void logChanged();

protected:
    void recompute() override;

private:
    struct Log
    {
        bool running = false;
        QString statusText;
        QString nextText;
        QString calendarLine;
        QString yarvoLine;
        QString lastText;
        QString summaryText;
        QStringList rules;
        friend bool operator==(const Log &, const Log &) = default;
    };

    QString R(const QString &key, const QVariantList &arguments = {}) const;

    QPointer<PlannerService> m_planner;
    QMetaObject::Connection m_plannerConnection;
    Log m_log;
    RowModel *m_changes;
};
