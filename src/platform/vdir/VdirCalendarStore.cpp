#include "vdir/VdirCalendarStore.h"

#include "vdir/CalendarReads.h"
#include "vdir/VdirFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcCalendarStore, "com.zelmo.kolvexa.planner")

namespace {

template<typename T> void logFailure(const VdirFolder::Result<T> &result)
{
    if (!result.items)
        qCWarning(lcCalendarStore) << "reading the calendar folder failed:" << result.problem;
}

// The entries that could not be read, as the user finds them under the root.
template<typename T> QStringList unreadableIn(const QString &root, const VdirFolder::Result<T> &result)
{
    QStringList names;
    const QDir dir(root);
    for (auto it = result.unreadable.keyBegin(); it != result.unreadable.keyEnd(); ++it)
        names.append(dir.relativeFilePath(*it));
    return names;
}

} // namespace

void VdirCalendarStore::logCut(const QStringList &capped)
{
    // Once for each change of what is cut, not on every pull: a flooded folder would otherwise
    // fill the log with the same thousands of names every few minutes.
    if (capped == m_lastCut)
        return;
    m_lastCut = capped;
    if (capped.isEmpty())
        return;
    qCInfo(lcCalendarStore).noquote()
        << u"read only the first occurrences of %1 recurring events, the first of them %2"_s.arg(capped.size())
               .arg(capped.first());
}

void VdirCalendarStore::logOutOfTime(const QStringList &unread, Kind kind)
{
    // Once when a read first runs out of time, and again only after one that did not.
    bool &last = kind == Kind::Events ? m_lastEventsOutOfTime : m_lastTodosOutOfTime;
    const bool outOfTime = !unread.isEmpty();
    if (outOfTime == last)
        return;
    last = outOfTime;
    if (outOfTime)
        qCWarning(lcCalendarStore).noquote()
            << u"reading the %1 took too long; %2 files were left unread, the first of them %3"_s
                   .arg(kind == Kind::Events ? u"calendars"_s : u"to-do lists"_s)
                   .arg(unread.size())
                   .arg(unread.first());
}

VdirCalendarStore::VdirCalendarStore(QSettings &settings, const Clock &clock, FolderChooser chooser, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_clock(clock)
    , m_chooser(std::move(chooser))
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &VdirCalendarStore::onChanged);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &VdirCalendarStore::onChanged);
    watch();
}

VdirCalendarStore::~VdirCalendarStore()
{
    m_abandoned->store(true);
    m_lifeline.end();
}

QString VdirCalendarStore::root(Kind kind) const
{
    return m_settings.value(kind == Kind::Events ? eventsFolderKey : todosFolderKey).toString();
}

CalendarStore::Access VdirCalendarStore::access(Kind kind) const
{
    const QLatin1StringView key = kind == Kind::Events ? eventsFolderKey : todosFolderKey;
    if (!m_settings.contains(key))
        return Access::NotDetermined;
    const QFileInfo folder(m_settings.value(key).toString());
    if (folder.filePath().isEmpty() || !folder.isDir() || !folder.isReadable() || !folder.isExecutable())
        return Access::Denied;
    return Access::Full;
}

QCoro::Task<void> VdirCalendarStore::requestAccess(Kind kind)
{
    if (access(kind) != Access::NotDetermined || !m_chooser)
        co_return;
    const Lifeline::Token life = m_lifeline.token();
    const std::optional<QString> folder = co_await m_chooser(kind);
    if (!life.isAlive())
        co_return;
    // A cancel is an answer too: it is stored, so the user is asked only once.
    m_settings.setValue(kind == Kind::Events ? eventsFolderKey : todosFolderKey, folder.value_or(QString()));
    watch();
}

QCoro::Task<void> VdirCalendarStore::chooseAgain(Kind kind)
{
    if (!m_chooser)
        co_return;
    const Lifeline::Token life = m_lifeline.token();
    const std::optional<QString> folder = co_await m_chooser(kind);
    // A cancel here is no answer: the folder of the last time stays.
    if (!life.isAlive() || !folder)
        co_return;
    m_settings.setValue(kind == Kind::Events ? eventsFolderKey : todosFolderKey, *folder);
    watch();
}

// Not a coroutine itself: the worker's copies of the arguments are taken here, in a plain
// function, because GCC 12 lets a lambda inside a coroutine capture the caller's parameter
// objects instead of the frame's copies.
QCoro::Task<CalendarStore::Read<QList<CalendarEvent>>> VdirCalendarStore::events(
    QDateTime from, QDateTime to, Calendar floating)
{
    const QString folder = root(Kind::Events);
    const QStringList addresses = m_settings.value(addressesKey).toStringList();
    return finishEvents(QtConcurrent::run(CalendarReads::pool(),
        [folder, from, to, floating, addresses, abandoned = m_abandoned, cpu = m_readCpuMilliseconds] {
            return VdirFolder::readEvents(folder, from, to, floating, addresses, abandoned.get(), cpu);
        }));
}

template<typename T>
std::shared_ptr<Eventual<VdirFolder::Result<T>>> VdirCalendarStore::resultOf(QFuture<VdirFolder::Result<T>> reading)
{
    const auto result = m_lifeline.wait<VdirFolder::Result<T>>();
    // A child of the store: when the store goes first, the watcher goes with it and the lifeline's
    // end settles the wait.
    auto *watcher = new QFutureWatcher<VdirFolder::Result<T>>(this);
    connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, result] {
        watcher->deleteLater();
        result->set(watcher->result());
    });
    watcher->setFuture(std::move(reading));
    return result;
}

QCoro::Task<CalendarStore::Read<QList<CalendarEvent>>> VdirCalendarStore::finishEvents(
    QFuture<VdirFolder::Result<QList<CalendarEvent>>> reading)
{
    const Lifeline::Token life = m_lifeline.token();
    const auto read = resultOf(std::move(reading));
    const std::optional<VdirFolder::Result<QList<CalendarEvent>>> result = co_await *read;
    if (!result || !life.isAlive())
        co_return Read<QList<CalendarEvent>> { std::nullopt, u"the calendar store was closed"_s };
    logFailure(*result);
    if (result->items) {
        logCut(result->capped);
        logOutOfTime(result->unread, Kind::Events);
        m_eventSkips.note(result->skipped, result->tooLarge, result->unreadable);
    }
    watch();
    co_return Read<QList<CalendarEvent>> { result->items, result->problem, result->partial(),
        unreadableIn(root(Kind::Events), *result) };
}

QCoro::Task<CalendarStore::Read<QList<CalendarTodo>>> VdirCalendarStore::todos()
{
    const QString folder = root(Kind::Todos);
    return finishTodos(
        QtConcurrent::run(CalendarReads::pool(), [folder, abandoned = m_abandoned, cpu = m_readCpuMilliseconds] {
            return VdirFolder::readTodos(folder, abandoned.get(), cpu);
        }));
}

QCoro::Task<CalendarStore::Read<QList<CalendarTodo>>> VdirCalendarStore::finishTodos(
    QFuture<VdirFolder::Result<QList<CalendarTodo>>> reading)
{
    const Lifeline::Token life = m_lifeline.token();
    const auto read = resultOf(std::move(reading));
    const std::optional<VdirFolder::Result<QList<CalendarTodo>>> result = co_await *read;
    if (!result || !life.isAlive())
        co_return Read<QList<CalendarTodo>> { std::nullopt, u"the calendar store was closed"_s };
    logFailure(*result);
    if (result->items) {
        m_todoFiles = result->index;
        logOutOfTime(result->unread, Kind::Todos);
        m_todoSkips.note(result->skipped, result->tooLarge, result->unreadable);
    }
    watch();
    co_return Read<QList<CalendarTodo>> { result->items, result->problem, result->partial(),
        unreadableIn(root(Kind::Todos), *result) };
}

std::optional<CalendarStore::Failure> VdirCalendarStore::setCompleted(const QString &identifier, bool completed)
{
    // The file comes from our own index of the last read, never from the identifier. Before the
    // first read (a reopening kept from the last run) and for a to-do that moved since, the
    // folder itself is searched, so that only a to-do truly gone is not found. A folder that
    // cannot be searched now (unmounted, unreadable) proves nothing: the write is tried again.
    QString file = m_todoFiles.value(identifier);
    std::optional<Failure> failure = file.isEmpty()
        ? std::optional(Failure::NotFound)
        : VdirFolder::setCompleted(file, identifier, completed, m_clock.now());
    if (failure != Failure::NotFound)
        return failure;
    if (access(Kind::Todos) != Access::Full)
        return Failure::Io;
    const std::optional<QString> found = VdirFolder::findTodo(root(Kind::Todos), identifier);
    if (!found || *found == file)
        return failure;
    m_todoFiles.insert(identifier, *found);
    return VdirFolder::setCompleted(*found, identifier, completed, m_clock.now());
}

void VdirCalendarStore::setChangeHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

void VdirCalendarStore::watch()
{
    QStringList wanted;
    for (const Kind kind : { Kind::Events, Kind::Todos }) {
        if (access(kind) != Access::Full)
            continue;
        wanted << root(kind) << VdirFolder::collections(root(kind));
    }
    const QStringList watched = m_watcher.directories();
    QStringList gone;
    for (const QString &path : watched) {
        if (!wanted.contains(path))
            gone << path;
    }
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    QStringList added;
    for (const QString &path : std::as_const(wanted)) {
        if (!watched.contains(path) && !added.contains(path))
            added << path;
    }
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

void VdirCalendarStore::onChanged()
{
    // A new collection is watched from now on; a removed one is dropped.
    watch();
    if (m_handler)
        m_handler();
}

#include "moc_VdirCalendarStore.cpp"
