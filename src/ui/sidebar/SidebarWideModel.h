#pragma once

// The view model of the wide sidebar: the header's date and time, the day card (done count, the
// time left until the end of work, the day's segments, the planner's line with the replan note),
// the counts of the two chips and the quick-add submission.

#include "kit/DaySurfaceModel.h"
#include "kit/ReplanNoteWatch.h"

#include <QVariantList>

class SidebarWideModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString time READ time NOTIFY clockChanged)
    Q_PROPERTY(QString date READ date NOTIFY clockChanged)
    Q_PROPERTY(QDateTime now READ nowTime NOTIFY clockChanged)
    Q_PROPERTY(bool needsCheckIn READ needsCheckIn NOTIFY viewChanged)
    Q_PROPERTY(QString doneText READ doneText NOTIFY viewChanged)
    // Empty on a day off; else the end of work with the time left, or only the end once it passed.
    Q_PROPERTY(QString feierabendText READ feierabendText NOTIFY clockChanged)
    // The day bar's items (see SegmentBar).
    Q_PROPERTY(QVariantList segments READ segments NOTIFY viewChanged)
    // What the planner line shows when no replan note does.
    Q_PROPERTY(QString plannerText READ plannerText NOTIFY viewChanged)
    Q_PROPERTY(bool noteShown READ noteShown NOTIFY noteChanged)
    Q_PROPERTY(QString noteText READ noteText NOTIFY noteChanged)
    Q_PROPERTY(int undatedCount READ undatedCount NOTIFY viewChanged)
    // Overdue items of today and tasks whose deadline was missed.
    Q_PROPERTY(int overdueCount READ overdueCount NOTIFY viewChanged)

public:
    explicit SidebarWideModel(QObject *parent = nullptr);

    QString time() const { return m_clock.time; }
    QString date() const { return m_clock.date; }
    QDateTime nowTime() const { return m_clock.now; }
    bool needsCheckIn() const { return m_view.needsCheckIn; }
    QString doneText() const { return m_view.doneText; }
    QString feierabendText() const { return m_clock.feierabendText; }
    QVariantList segments() const { return m_view.segments; }
    QString plannerText() const { return m_view.plannerText; }
    bool noteShown() const { return m_note.shown(); }
    QString noteText() const { return m_note.text(); }
    int undatedCount() const { return m_view.undated; }
    int overdueCount() const { return m_view.overdue; }

    // Adds the trimmed text as a task; true when the state took it, so the field empties. Text of
    // only blanks and line breaks adds nothing and stays.
    Q_INVOKABLE bool submitQuickAdd(const QString &text);

Q_SIGNALS:
    void viewChanged();
    // What moves with the clock, apart from the rest, so that a tick re-evaluates only its bindings.
    void clockChanged();
    void noteChanged();

protected:
    void recompute() override;

private:
    struct View
    {
        bool needsCheckIn = false;
        QString doneText;
        QVariantList segments;
        QString plannerText;
        int undated = 0;
        int overdue = 0;
        friend bool operator==(const View &, const View &) = default;
    };
    struct Clock
    {
        QString time, date, feierabendText;
        QDateTime now;
        friend bool operator==(const Clock &, const Clock &) = default;
    };

    View m_view;
    Clock m_clock;
    ReplanNoteWatch m_note;
};
