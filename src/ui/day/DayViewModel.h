#pragma once

// The view model of the day view's frame: the navigation column with its counts (the outreach
// list's from the shared read of its file), the sources of
// today's plan and the mascot's pose, the top bar's quick add and the hero with the date, the
// day's summary, the replan note, the conflicts, the planned hours per category, and a warning
// while the state file is kept as it was found and nothing is saved.
//
// Lists:
// - `sources`: key (the source's raw value), label, off (a switched-off system source).
// - `categories`: key (the category's raw value), text (its label and planned hours).

#include "kit/DaySurfaceModel.h"
#include "kit/ReplanNoteWatch.h"
#include "kit/RowModel.h"

#include <QDate>
#include <QLocale>

#include <optional>

class ContactListHandle;

class DayViewModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    // What the window shows: the pane's and the settings section's raw values.
    Q_PROPERTY(QString pane READ pane WRITE setPane NOTIFY inputChanged)
    Q_PROPERTY(QString settingsSection READ settingsSection WRITE setSettingsSection NOTIFY inputChanged)
    // Whether the global quick-add hot key is registered, and the raw value of the key that holds.
    Q_PROPERTY(bool hotKeyRegistered READ hotKeyRegistered WRITE setHotKeyRegistered NOTIFY inputChanged)
    Q_PROPERTY(QString hotKey READ hotKey WRITE setHotKey NOTIFY inputChanged)

    // Navigation column; a count of -1 shows no number.
    Q_PROPERTY(int todayCount READ todayCount NOTIFY navigationChanged)
    Q_PROPERTY(int routinesCount READ routinesCount NOTIFY navigationChanged)
    Q_PROPERTY(int inboxCount READ inboxCount NOTIFY navigationChanged)
    Q_PROPERTY(int linkedInCount READ linkedInCount NOTIFY navigationChanged)
    // The outreach list the pane shows: today's plan's, else an enabled routine's; empty for none.
    Q_PROPERTY(QString listPath READ listPath NOTIFY navigationChanged)
    // The mascot's pose, empty for none.
    Q_PROPERTY(QString navPose READ navPose NOTIFY navigationChanged)
    Q_PROPERTY(RowModel *sources READ sources CONSTANT)

    // Hero.
    Q_PROPERTY(QString dateText READ dateText NOTIFY heroChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY heroChanged)
    Q_PROPERTY(int conflictCount READ conflictCount NOTIFY heroChanged)
    Q_PROPERTY(QString conflictText READ conflictText NOTIFY heroChanged)
    Q_PROPERTY(RowModel *categories READ categories CONSTANT)
    // Why nothing of today will be saved, with the state file's path; empty while saving works.
    Q_PROPERTY(QString keptFileText READ keptFileText NOTIFY heroChanged)
    // The last replan's note, shown for six seconds after the replan.
    Q_PROPERTY(QString noteText READ noteText NOTIFY noteChanged)
    Q_PROPERTY(bool noteShown READ noteShown NOTIFY noteChanged)

public:
    explicit DayViewModel(QObject *parent = nullptr);

    QString pane() const { return m_pane; }
    void setPane(const QString &pane);
    QString settingsSection() const { return m_settingsSection; }
    void setSettingsSection(const QString &section);
    bool hotKeyRegistered() const { return m_hotKeyRegistered; }
    void setHotKeyRegistered(bool registered);
    QString hotKey() const { return m_hotKey; }
    void setHotKey(const QString &key);

    int todayCount() const { return m_nav.todayCount; }
    int routinesCount() const { return m_nav.routinesCount; }
    int inboxCount() const { return m_nav.inboxCount; }
    int linkedInCount() const { return m_nav.linkedInCount; }
    QString listPath() const { return m_nav.listPath; }
    QString navPose() const { return m_nav.pose; }
    RowModel *sources() const { return m_sources; }

    QString dateText() const { return m_hero.date; }
    QString subtitle() const { return m_hero.subtitle; }
    int conflictCount() const { return m_hero.conflicts; }
    QString conflictText() const { return m_hero.conflictText; }
    RowModel *categories() const { return m_categories; }
    QString keptFileText() const { return m_hero.keptFile; }
    QString noteText() const { return m_note.text(); }
    bool noteShown() const { return m_note.shown(); }

    // Turns the text into a task at once; true when the state took it, so the field clears.
    Q_INVOKABLE bool submitQuickAdd(const QString &text);
    // Replans the day and lets the planner reorder the open items.
    Q_INVOKABLE void replan();

Q_SIGNALS:
    void inputChanged();
    void navigationChanged();
    void heroChanged();
    void noteChanged();

public:
    // Takes the shared outreach lists from the engine before the first count.
    void componentComplete() override;

protected:
    void recompute() override;

private:
    struct Navigation
    {
        int todayCount = 0;
        int routinesCount = 0;
        int inboxCount = 0;
        int linkedInCount = -1;
        QString listPath;
        QString pose;
        friend bool operator==(const Navigation &, const Navigation &) = default;
    };
    struct Hero
    {
        QString date;
        QString subtitle;
        int conflicts = 0;
        QString conflictText;
        QString keptFile;
        friend bool operator==(const Hero &, const Hero &) = default;
    };

    // What the lists of sources and categories are made of: the plan, the day's reminders, the
    // settings and the texts, not the clock, so most ticks leave them as they are.
    struct ListsSource
    {
        QList<PlanItem> items;
        QList<Reminder> reminders;
        DaySettings settings;
        Calendar calendar { QTimeZone::utc() };
        QDate day;
        QString language;
        QLocale locale;
        friend bool operator==(const ListsSource &, const ListsSource &) = default;
    };

    void updateNote();
    void setLists(const StateView &day);

    QString m_pane = QStringLiteral("today");
    QString m_settingsSection = QStringLiteral("general");
    bool m_hotKeyRegistered = false;
    QString m_hotKey;
    Navigation m_nav;
    Hero m_hero;
    RowModel *m_sources;
    RowModel *m_categories;
    std::optional<ListsSource> m_listsSource;
    ReplanNoteWatch m_note;
    // The list the navigation counts: that of today's plan only, read and watched while shown.
    ContactListHandle *m_countedList;
};
