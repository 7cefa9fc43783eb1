/*
 * Keeps two kinds of input apart: what the computer reports, which look() stores as running ids
 * and tool names, and what the settings hold, which recompute() reads from the document.
 * recompute() joins both into the rows, the two lists of candidates and the tools line, then
 * announces them with one signal. Edits from the view go through changeSettings() and never touch
 * the shown members; these follow at the next recompute. Another look() is needed before newly
 * started applications appear, since recompute() reuses the stored ids.
 */
#include "settings/SettingsBlockedAppsModel.h"

#include "handoffs/ToolDetector.h"
#include "settings/BlockedAppChoices.h"

using namespace Qt::StringLiterals;

namespace {

QVariantList asList(const QList<AppChoice> &apps)
{
    QVariantList list;
    for (const AppChoice &app : apps)
        list.append(QVariantMap { { u"id"_s, app.id }, { u"name"_s, app.name } });
    return list;
}

} // namespace

SettingsBlockedAppsModel::SettingsBlockedAppsModel(QObject *parent)
    : SettingsPaneModel(parent)
    , m_rows(new RowModel({ "name" }, this))
{ }

void SettingsBlockedAppsModel::componentComplete()
{
    if (!m_windowSystem)
        m_windowSystem = engineObject<WindowSystem>();
    if (!m_applications)
        m_applications = engineObject<ApplicationDirectory>();
    // Looked up after the services are resolved and before the base class completes, so a
    // recompute from then on finds the running ids and tools filled in.
    look();
    SettingsPaneModel::componentComplete();
}

void SettingsBlockedAppsModel::look()
{
    m_runningIds = m_windowSystem ? m_windowSystem->runningAppIds() : QStringList();
    // Cleared even without a window system, so names from an earlier look do not linger.
    m_detectedTools.clear();
    if (m_windowSystem) {
        const ToolDetector detector(m_applications, *m_windowSystem);
        for (const DetectedTool &tool : detector.detect({}))
            m_detectedTools.append(tool.tool.name);
    }
    scheduleRefresh();
}

QString SettingsBlockedAppsModel::nameOf(const QString &appId) const
{
    // An application that is not found, or has an empty name, is shown by its identifier, so a
    // blocked entry stays visible and removable after its program is gone.
    const auto app = m_applications ? m_applications->find(appId, language()) : std::nullopt;
    return app && !app->name.isEmpty() ? app->name : appId;
}

void SettingsBlockedAppsModel::add(const QString &appId)
{
    const QStringList blocked = document().settings.blockedBundleIDs;
    // An ignored id returns before changeSettings(), so it causes no write and no replan.
    if (appId.isEmpty() || appId == BlockedAppChoices::ownId() || BlockedAppChoices::isListed(appId, blocked))
        return;
    changeSettings([&](DaySettings &settings) { settings.blockedBundleIDs.append(appId); });
}

void SettingsBlockedAppsModel::remove(const QString &appId)
{
    // Takes out each occurrence: with a, b, a stored, removing a leaves b. Removing a single one
    // would leave the row standing.
    changeSettings([&](DaySettings &settings) { settings.blockedBundleIDs.removeAll(appId); });
}

void SettingsBlockedAppsModel::setLockCodingTools(bool on)
{
    changeSettings([&](DaySettings &settings) { settings.lockCodingTools = on; });
}

void SettingsBlockedAppsModel::recompute()
{
    const DaySettings &settings = document().settings;
    QList<QVariantHash> rows;
    QSet<QString> seen;
    for (const QString &id : settings.blockedBundleIDs) {
        // A list edited by hand may hold an identifier twice; the rows are keyed by it.
        if (seen.contains(id))
            continue;
        seen.insert(id);
        rows.append({ { u"key"_s, id }, { u"name"_s, nameOf(id) } });
    }
    m_rows->setRows(rows);

    QList<AppChoice> running;
    for (const QString &id : std::as_const(m_runningIds))
        running.append({ id, nameOf(id) });
    m_running = asList(BlockedAppChoices::offered(running, settings.blockedBundleIDs));
    QList<AppChoice> installed;
    if (m_applications)
        for (const InstalledApplication &app : m_applications->applications(language()))
            installed.append({ app.id, app.name.isEmpty() ? app.id : app.name });
    m_installed = asList(BlockedAppChoices::offered(installed, settings.blockedBundleIDs));

    m_lockCodingTools = settings.lockCodingTools;
    // Empty without texts, one fixed sentence when no tool was found, otherwise the names joined
    // by commas as the argument of the detail text.
    m_toolsLine = !texts() ? QString()
        : m_detectedTools.isEmpty()
        ? texts()->LS(u"settings.blocked.tools.none"_s)
        : texts()->LS(u"settings.blocked.tools.detail"_s, { m_detectedTools.join(u", "_s) });
    Q_EMIT shownChanged();
}

#include "moc_SettingsBlockedAppsModel.cpp"
