#pragma once

// The view model of a source's information popover: how many of today's items came from the
// source, the first three of them, and whether the source is off, our own, or when it was last
// pulled and what went wrong. The planner service sets `lastRun` and the problems of its two
// pulls; until it runs, external sources read as not synced yet.
//
// List `items`: key (item identifier), time ("09:00"), title, done.

#include "kit/DaySurfaceModel.h"
#include "kit/RowModel.h"

class SourceInfoModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    // The source's raw value; empty shows nothing.
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY inputChanged)
    Q_PROPERTY(QDateTime lastRun READ lastRun WRITE setLastRun NOTIFY inputChanged)
    // The localized state texts of the Calendar-and-Reminders pull and of the task service's
    // pull when they failed; empty when they are fine.
    Q_PROPERTY(QString calendarProblem READ calendarProblem WRITE setCalendarProblem NOTIFY inputChanged)
    Q_PROPERTY(QString yarvoProblem READ yarvoProblem WRITE setYarvoProblem NOTIFY inputChanged)

    Q_PROPERTY(QString label READ label NOTIFY infoChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY infoChanged)
    Q_PROPERTY(QString moreText READ moreText NOTIFY infoChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY infoChanged)
    Q_PROPERTY(QString problemText READ problemText NOTIFY infoChanged)
    Q_PROPERTY(RowModel *items READ items CONSTANT)

public:
    explicit SourceInfoModel(QObject *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    QDateTime lastRun() const { return m_lastRun; }
    void setLastRun(const QDateTime &lastRun);
    QString calendarProblem() const { return m_calendarProblem; }
    void setCalendarProblem(const QString &problem);
    QString yarvoProblem() const { return m_yarvoProblem; }
    void setYarvoProblem(const QString &problem);

    QString label() const { return m_info.label; }
    QString countText() const { return m_info.countText; }
    QString moreText() const { return m_info.moreText; }
    QString statusText() const { return m_info.statusText; }
    QString problemText() const { return m_info.problemText; }
    RowModel *items() const { return m_items; }

Q_SIGNALS:
    void inputChanged();
    void infoChanged();

protected:
    void recompute() override;

private:
    struct Info
    {
        QString label;
        QString countText;
        QString moreText;
        QString statusText;
        QString problemText;
        friend bool operator==(const Info &, const Info &) = default;
    };

    template<typename T> void assign(T &field, const T &value);

    QString m_source;
    QDateTime m_lastRun;
    QString m_calendarProblem;
    QString m_yarvoProblem;
    Info m_info;
    RowModel *m_items;
};
