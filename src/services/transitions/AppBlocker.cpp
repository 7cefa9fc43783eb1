/*
 * Holds a set of blocked identifiers and, while active, acts on it in two ways: a sweep over the
 * running applications at each enable(), and a reaction to each frontmostChanged signal. The
 * signal is connected only between enable() and disable(), and a single-shot timer calls disable()
 * unless another enable() restarts it first. In a dry run both ways write a line in place of
 * hiding.
 */
#include "transitions/AppBlocker.h"

#include "Clock.h"
#include "WindowSystem.h"
#include "support/AppIdAliases.h"

#include <QSettings>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

AppBlocker::AppBlocker(WindowSystem &windowSystem, Options options, QObject *parent)
    : QObject(parent)
    , m_windowSystem(windowSystem)
    , m_options(std::move(options))
{
    if (m_options.settings) {
        const QStringList stored = m_options.settings->value(QLatin1StringView(settingsKey)).toStringList();
        m_bundleIDs = QSet<QString>(stored.begin(), stored.end());
    }
    // A monotonic single shot: suspend stops it with the rest of the program.
    m_stop.setSingleShot(true);
    connect(&m_stop, &QTimer::timeout, this, &AppBlocker::disable);
}

void AppBlocker::setBundleIDs(const QSet<QString> &ids)
{
    const bool changed = ids != m_bundleIDs;
    m_bundleIDs = ids;
    if (m_options.settings) {
        QStringList sorted(ids.begin(), ids.end());
        // A QSet has no fixed order; sorted, equal sets are stored as the same list.
        sorted.sort();
        m_options.settings->setValue(QLatin1StringView(settingsKey), sorted);
    }
    if (changed)
        Q_EMIT bundleIDsChanged();
}

void AppBlocker::enable(int seconds)
{
    m_stop.stop();
    // A renewal must not connect again: activated() would run twice per signal, and disable()
    // could only undo the newer connection.
    if (!m_active) {
        m_active = true;
        m_activations = connect(&m_windowSystem, &WindowSystem::frontmostChanged, this, &AppBlocker::activated);
        Q_EMIT isActiveChanged();
    }
    sweep();
    // A negative count is taken as 0. With 10, a renewal after 5 s moves the switch-off to 15 s
    // after the first call.
    m_stop.start(std::chrono::seconds(std::max(seconds, 0)));
}

void AppBlocker::disable()
{
    m_stop.stop();
    disconnect(m_activations);
    if (m_active) {
        m_active = false;
        Q_EMIT isActiveChanged();
    }
}

void AppBlocker::sweep()
{
    if (m_bundleIDs.isEmpty())
        return;
    if (!m_options.dryRun) {
        m_windowSystem.hideApplications(m_bundleIDs);
        return;
    }
    const QStringList running = m_windowSystem.runningAppIds();
    for (const QString &appId : running) {
        if (blocks(appId))
            wouldHide(appId);
    }
}

void AppBlocker::activated(const QString &appId)
{
    if (appId.isEmpty() || !blocks(appId))
        return;
    // Noted before the dry-run branch, so a dry run reports the activation to readers just as a
    // real one does.
    if (m_options.clock)
        m_lastBlockedActivation = m_options.clock->now();
    if (!m_options.dryRun)
        m_windowSystem.hideApplications({ appId });
    else if (m_windowSystem.runningAppIds().contains(appId))
        wouldHide(appId);
}

bool AppBlocker::blocks(const QString &desktopId) const
{
    return std::any_of(m_bundleIDs.begin(), m_bundleIDs.end(),
        [&](const QString &blocked) { return AppIdAliases::matches(blocked, desktopId); });
}

void AppBlocker::wouldHide(const QString &appId) const
{
    const QString line = u"Kolvexa dry run: would hide %1"_s.arg(appId);
    if (m_options.console) {
        m_options.console(line);
        return;
    }
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

#include "moc_AppBlocker.cpp"
