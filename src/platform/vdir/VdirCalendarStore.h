#pragma once

// Calendars and to-do lists in vdir folders (as vdirsyncer, khal and todoman keep them): one
// root folder per kind, stored in the preferences. No folder stored: not determined; a readable
// folder: full access; an unreadable or empty one (the user cancelled the chooser): denied.
//
// Reads run on worker threads. The store may go while one is under way: the read then ends at
// once as failed, the worker stops before its next file, and its result, if it comes, is dropped.

#include "CalendarStore.h"
#include "Clock.h"
#include "support/Lifeline.h"
#include "vdir/SkipLog.h"
#include "vdir/VdirFolder.h"

#include <QFileSystemWatcher>
#include <QFuture>
#include <QHash>
#include <QLatin1StringView>
#include <QObject>
#include <QSettings>

#include <atomic>
#include <memory>

class VdirCalendarStore : public QObject, public CalendarStore
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView eventsFolderKey { "calendarEventsFolder" };
    static constexpr QLatin1StringView todosFolderKey { "calendarTodosFolder" };
    // The user's own addresses, to find the events they declined.
    static constexpr QLatin1StringView addressesKey { "calendarUserAddresses" };

    // Asks the user for a folder; nothing when they cancelled.
    using FolderChooser = std::function<QCoro::Task<std::optional<QString>>(Kind kind)>;

    VdirCalendarStore(QSettings &settings, const Clock &clock, FolderChooser chooser, QObject *parent = nullptr);
    ~VdirCalendarStore() override;

    Access access(Kind kind) const override;
    QCoro::Task<void> requestAccess(Kind kind) override;
    QCoro::Task<void> chooseAgain(Kind kind) override;
    QCoro::Task<Read<QList<CalendarEvent>>> events(QDateTime from, QDateTime to, Calendar floating) override;
    QCoro::Task<Read<QList<CalendarTodo>>> todos() override;
    std::optional<Failure> setCompleted(const QString &identifier, bool completed) override;
    void setChangeHandler(std::function<void()> handler) override;

    // The CPU time each read may take before the files it has not reached are left unread.
    void setReadCpuMilliseconds(int milliseconds) { m_readCpuMilliseconds = milliseconds; }

private:
    QCoro::Task<Read<QList<CalendarEvent>>> finishEvents(QFuture<VdirFolder::Result<QList<CalendarEvent>>> reading);
    QCoro::Task<Read<QList<CalendarTodo>>> finishTodos(QFuture<VdirFolder::Result<QList<CalendarTodo>>> reading);
    // The worker's result, or nothing when the store went first.
    template<typename T>
    std::shared_ptr<Eventual<VdirFolder::Result<T>>> resultOf(QFuture<VdirFolder::Result<T>> reading);
    QString root(Kind kind) const;
    // Watches both roots and every collection, so that files replaced by rename are noticed.
    void watch();
    void onChanged();
    void logCut(const QStringList &capped);
    void logOutOfTime(const QStringList &unread, Kind kind);

    QSettings &m_settings;
    const Clock &m_clock;
    FolderChooser m_chooser;
    std::function<void()> m_handler;
    QFileSystemWatcher m_watcher;
    QHash<QString, QString> m_todoFiles; // identifier -> file, from the last read
    QStringList m_lastCut; // the events cut short in the last read of the calendars
    bool m_lastEventsOutOfTime = false; // the last read of the calendars ran out of time
    bool m_lastTodosOutOfTime = false; // the last read of the to-do lists ran out of time
    int m_readCpuMilliseconds = VdirFolder::readCpuMilliseconds;
    SkipLog m_eventSkips;
    SkipLog m_todoSkips;
    // Set when the store goes, so that a read under way stops before its next file.
    std::shared_ptr<std::atomic_bool> m_abandoned = std::make_shared<std::atomic_bool>(false);
    Lifeline m_lifeline;
};
