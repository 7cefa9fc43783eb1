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
    Q_PROPERTY(QString time READ time NOTIFY viewChanged)
    Q_PROPERTY(QString date READ date NOTIFY viewChanged)
    Q_PROPERTY(QDateTime now READ nowTime NOTIFY viewChanged)
    Q_PROPERTY(bool needsCheckIn READ needsCheckIn NOTIFY viewChanged)
    Q_PROPERTY(QString doneText READ doneText NOTIFY viewChanged)
    // Empty on a day off; else the end of work with the time left, or only the end once it passed.
    Q_PROPERTY(QString feierabendText READ feierabendText NOTIFY viewChanged)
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

    QString time() const { return m_view.time; }
    QString date() const { return m_view.date; }
    QDateTime nowTime() const { return now(); }
    bool needsCheckIn() const { return m_view.needsCheckIn; }
    QString doneText() const { return m_view.doneText; }
    QString feierabendText() const { return m_view.feierabendText; }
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
    void noteChanged();

protected:
    void recompute() override;

private:
    struct View
    {
        QString time, date;
        bool needsCheckIn = false;
        QString doneText, feierabendText;
        QVariantList segments;
        QString plannerText;
        int undated = 0;
        int overdue = 0;
        QDateTime now;
        friend bool operator==(const View &, const View &) = default;
    };

    View m_view;
    ReplanNoteWatch m_note;
};
