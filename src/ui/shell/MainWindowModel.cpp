/*
 * Keeps the day window's navigation state and offers each navigation value in two forms, typed for
 * C++ and as text for QML. The text setters parse their argument and then go through the typed
 * setters, so the comparison that stops needless signals stands in one place for both callers.
 * State is stored before its signal goes out, so a listener that reads back sees the new value.
 * The settings are touched at two points only: read in the constructor and written when a routines
 * tab is set.
 */
#include "MainWindowModel.h"

#include "kit/EngineObjects.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

constexpr auto routinesTabKey = "routinesPane.tab"_L1;

} // namespace

// The stored tab is read in a dry run too. It goes straight into the field, so starting up neither
// signals nor writes anything back.
MainWindowModel::MainWindowModel(QSettings *settings, bool dryRun, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_dryRun(dryRun)
{
    // Only the exact text "routines" opens the list; anything else, or nothing, the overview.
    if (m_settings && m_settings->value(routinesTabKey).toString() == "routines"_L1)
        m_routinesTab = RoutinesTab::Routines;
}

void MainWindowModel::setPane(DayView::Destination pane)
{
    if (pane == m_pane)
        return;
    m_pane = pane;
    Q_EMIT paneChanged();
}

// No identifier and an empty one are different values here; the text setter turns empty text into
// none, so QML cannot store an empty identifier.
void MainWindowModel::setEventDetailsID(const std::optional<QString> &id)
{
    if (id == m_eventDetailsID)
        return;
    m_eventDetailsID = id;
    Q_EMIT eventDetailsIDChanged();
}

void MainWindowModel::setSettingsSection(SettingsSection section)
{
    if (section == m_settingsSection)
        return;
    m_settingsSection = section;
    Q_EMIT settingsSectionChanged();
}

void MainWindowModel::setBugReportOpen(bool open)
{
    if (open == m_bugReportOpen)
        return;
    m_bugReportOpen = open;
    Q_EMIT bugReportOpenChanged();
}

void MainWindowModel::setSourceInfo(std::optional<ItemSource> source)
{
    if (source == m_sourceInfo)
        return;
    m_sourceInfo = source;
    Q_EMIT sourceInfoChanged();
}

void MainWindowModel::setRoutinesTab(RoutinesTab tab)
{
    if (tab != m_routinesTab) {
        m_routinesTab = tab;
        Q_EMIT routinesTabChanged();
    }
    // The constructor compares the stored text with "routines", so the raw value of that tab has
    // to stay that text for the choice to survive a restart.
    if (!m_dryRun && m_settings)
        m_settings->setValue(routinesTabKey, Json::rawValue(tab));
}

QString MainWindowModel::paneName() const
{
    return Json::rawValue(m_pane);
}

void MainWindowModel::setPaneName(const QString &name)
{
    if (const auto pane = Json::fromRawValue<DayView::Destination>(name))
        setPane(*pane);
}

QString MainWindowModel::eventDetailsIDText() const
{
    return m_eventDetailsID.value_or(QString());
}

void MainWindowModel::setEventDetailsIDText(const QString &id)
{
    setEventDetailsID(id.isEmpty() ? std::nullopt : std::optional(id));
}

QString MainWindowModel::settingsSectionName() const
{
    return Json::rawValue(m_settingsSection);
}

void MainWindowModel::setSettingsSectionName(const QString &name)
{
    if (const auto section = Json::fromRawValue<SettingsSection>(name))
        setSettingsSection(*section);
}

QString MainWindowModel::sourceInfoName() const
{
    return m_sourceInfo ? Json::rawValue(*m_sourceInfo) : QString();
}

void MainWindowModel::setSourceInfoName(const QString &name)
{
    // Any text that names no source closes the popover.
    setSourceInfo(Json::fromRawValue<ItemSource>(name));
}

QString MainWindowModel::routinesTabName() const
{
    return Json::rawValue(m_routinesTab);
}

void MainWindowModel::setRoutinesTabName(const QString &name)
{
    if (const auto tab = Json::fromRawValue<RoutinesTab>(name))
        setRoutinesTab(*tab);
}

MainWindowModel *MainWindowModel::create(QQmlEngine *, QJSEngine *engine)
{
    return EngineObjects::handOut<MainWindowModel>(engine);
}

// One signal serves both hot key properties, so a change from one key to another also notifies
// hotKeyRegistered, although that stays true.
void MainWindowModel::setHotKey(QuickAddHotKey key)
{
    if (m_hotKey == key)
        return;
    m_hotKey = key;
    Q_EMIT hotKeyRegisteredChanged();
}

QString MainWindowModel::hotKeyName() const
{
    return Json::rawValue(m_hotKey);
}

void MainWindowModel::setOnboardingStep(const QString &step)
{
    if (m_onboardingStep == step)
        return;
    m_onboardingStep = step;
    Q_EMIT onboardingStepChanged();
}

// Nothing is signalled, because both properties are CONSTANT: a binding that has already read them
// keeps the old text.
void MainWindowModel::setTestTargets(const QString &goalToEdit, const QString &scrollTarget)
{
    if (!m_dryRun)
        return;
    m_goalToEdit = goalToEdit;
    m_scrollTarget = scrollTarget;
}

#include "moc_MainWindowModel.cpp"
