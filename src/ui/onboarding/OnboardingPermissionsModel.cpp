/*
 * Builds three rows (calendar, reminders, window control) from the planner's access and the window
 * system's control state, then hands them to the row model in one call. Each setter that changes a
 * source ends in `refresh`, which rebuilds the whole list, so no row carries state from one pass
 * to the next. `act` turns a click on a row into a planner call and refreshes again. Sources may
 * be absent: the rows are still built, with fallback statuses and bare text keys.
 */
#include "onboarding/OnboardingPermissionsModel.h"

#include "WindowSystem.h"
#include "kit/EngineObjects.h"
#include "kit/Texts.h"
#include "sources/PlannerService.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

OnboardingPermissionsModel::OnboardingPermissionsModel(QObject *parent)
    : QObject(parent)
    , m_rows(new RowModel({ "symbol", "name", "line", "status", "badge", "action" }, this))
{ }

void OnboardingPermissionsModel::setPlanner(PlannerService *planner)
{
    if (m_planner == planner)
        return;
    // The wildcard disconnect drops both signal connections at once, so a replaced planner can no
    // longer trigger a refresh here.
    if (m_planner)
        disconnect(m_planner, nullptr, this, nullptr);
    m_planner = planner;
    if (m_planner) {
        connect(m_planner, &PlannerService::statusChanged, this, &OnboardingPermissionsModel::refresh);
        connect(m_planner, &PlannerService::accessAsked, this, &OnboardingPermissionsModel::refresh);
    }
    refresh();
}

void OnboardingPermissionsModel::setTexts(Texts *texts)
{
    if (m_texts == texts)
        return;
    m_texts = texts;
    Q_EMIT sourcesChanged();
    refresh();
}

void OnboardingPermissionsModel::setWindowSystem(WindowSystem *windowSystem)
{
    m_windowSystem = windowSystem;
    refresh();
}

void OnboardingPermissionsModel::componentComplete()
{
    // Sources set before completion win; the engine's objects only fill the gaps. `qmlEngine`
    // gives null for an object that was not made by QML, and then the model keeps whatever it was
    // given.
    if (QQmlEngine *engine = qmlEngine(this)) {
        if (!m_windowSystem)
            m_windowSystem = EngineObjects::of(*engine).get<WindowSystem>();
        if (!m_planner)
            setPlanner(EngineObjects::of(*engine).get<PlannerService>());
    }
    refresh();
}

QString OnboardingPermissionsModel::LO(const QString &key) const
{
    // Without texts the key itself is shown; `setTexts` refreshes, which replaces it.
    return m_texts ? m_texts->LO(key) : key;
}

void OnboardingPermissionsModel::refresh()
{
    // Counts passes, not rows: one refresh asks for two calendar kinds and the window control, yet
    // adds one.
    ++m_readCount;
    // For key "calendar" and status "granted" this looks up
    // "onboarding.permissions.calendar.title", "onboarding.permissions.calendar.text" and the
    // badge "onboarding.permissions.granted".
    const auto row = [this](const QString &key, const QString &symbol, const QString &status, const QString &action) {
        // Keys made from the row's and the status's names; the view test reads each of them.
        const QString titleKey = u"onboarding.permissions.%1.title"_s.arg(key);
        const QString textKey = u"onboarding.permissions.%1.text"_s.arg(key);
        const QString badgeKey = u"onboarding.permissions.%1"_s.arg(status);
        return QVariantHash { { u"key"_s, key }, { u"symbol"_s, symbol }, { u"name"_s, LO(titleKey) },
            { u"line"_s, LO(textKey) }, { u"status"_s, status }, { u"badge"_s, LO(badgeKey) },
            { u"action"_s, action } };
    };
    const auto calendarRow = [&](const QString &key, const QString &symbol, CalendarStore::Kind kind) {
        const auto access = m_planner ? m_planner->access(kind) : CalendarStore::Access::NotDetermined;
        switch (access) {
        case CalendarStore::Access::Full:
            return row(key, symbol, u"granted"_s, {});
        case CalendarStore::Access::Denied:
        case CalendarStore::Access::NotDetermined:
            break;
        }
        // The asking state belongs to the planner, not to one kind, so a running request blanks
        // the button of both calendar rows that are not granted.
        const bool asking = m_planner && m_planner->askingAccess();
        // A cancelled folder chooser is no final answer: the user may choose a folder again.
        if (access == CalendarStore::Access::Denied)
            return row(key, symbol, u"denied"_s, asking ? QString() : LO(u"onboarding.permissions.openSettings"_s));
        return row(key, symbol, u"open"_s, asking ? QString() : LO(u"onboarding.permissions.allow"_s));
    };
    QList<QVariantHash> rows { calendarRow(u"calendar"_s, u"calendar"_s, CalendarStore::Kind::Events),
        calendarRow(u"reminders"_s, u"checklist"_s, CalendarStore::Kind::Todos) };
    // Window control asks nothing of the user: it is there with an EWMH window manager, and
    // otherwise the reason says why.
    const auto control = m_windowSystem ? m_windowSystem->applicationControl() : WindowSystem::Control::NoDisplay;
    QVariantHash accessibility = row(u"accessibility"_s, u"accessibility"_s,
        control == WindowSystem::Control::Available ? u"granted"_s : u"denied"_s, {});
    // The row starts with its general explanation; `insert` replaces the value under "line" with
    // the particular reason.
    switch (control) {
    case WindowSystem::Control::Available:
        break;
    case WindowSystem::Control::NoDisplay:
        accessibility.insert(u"line"_s, LO(u"onboarding.permissions.reason.noDisplay"_s));
        break;
    case WindowSystem::Control::Wayland:
        accessibility.insert(u"line"_s, LO(u"onboarding.permissions.reason.wayland"_s));
        break;
    case WindowSystem::Control::WindowManagerLacksSupport:
        accessibility.insert(u"line"_s, LO(u"onboarding.permissions.reason.windowManager"_s));
        break;
    }
    rows.append(accessibility);
    m_rows->setRows(rows);
}

void OnboardingPermissionsModel::act(const QString &key)
{
    // The accessibility row has no action, so its key is turned away here like an unknown one.
    if (!m_planner || (key != u"calendar"_s && key != u"reminders"_s))
        return;
    const auto kind = key == u"calendar"_s ? CalendarStore::Kind::Events : CalendarStore::Kind::Todos;
    // Access is read again at the click, not taken from the shown row, which may be older. Only a
    // refused kind is asked for by itself; `requestAccess` takes no kind.
    if (m_planner->access(kind) == CalendarStore::Access::Denied)
        m_planner->chooseAgain(kind);
    else
        m_planner->requestAccess();
    refresh();
}

#include "moc_OnboardingPermissionsModel.cpp"
