/*
 * Finds out over D-Bus whether a notification service can be reached and offers the desktop's
 * settings program if a command for it is known. setServices() builds the owner watcher and the
 * command, then starts the first question; the watcher and the application becoming active start
 * later ones through refresh(). Each question runs as a coroutine in ask(), so several can be
 * under way at once, and a counter and a lifeline decide whether an answer still counts.
 */
#include "settings/SettingsNotificationsModel.h"

#include "settings/NotificationAccess.h"

#include <QCoroDBusPendingReply>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

const QString notificationService = u"org.freedesktop.Notifications"_s;

} // namespace

SettingsNotificationsModel::SettingsNotificationsModel(QObject *parent)
    : SettingsPaneModel(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refresh();
    });
}

SettingsNotificationsModel::~SettingsNotificationsModel()
{
    // A coroutine still waiting for the bus then finds its token dead and returns without touching
    // this object.
    m_lifeline.end();
}

void SettingsNotificationsModel::setServices(SettingsServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    // Both belong to the previous services; with null services they stay empty, which also takes
    // the settings button away.
    m_watcher.reset();
    m_command.reset();
    if (m_services) {
        const SettingsServices::Options &options = m_services->options();
        m_watcher = std::make_unique<QDBusServiceWatcher>(
            notificationService, options.bus, QDBusServiceWatcher::WatchForOwnerChange);
        connect(m_watcher.get(), &QDBusServiceWatcher::serviceOwnerChanged, this, &SettingsNotificationsModel::refresh);
        m_command = NotificationAccess::settingsCommand(options.currentDesktops, options.installed);
    }
    Q_EMIT commandChanged();
    refresh();
}

void SettingsNotificationsModel::componentComplete()
{
    SettingsPaneModel::componentComplete();
    if (!m_services)
        setServices(engineObject<SettingsServices>());
}

QString SettingsNotificationsModel::status() const
{
    return NotificationAccess::status(m_available);
}

void SettingsNotificationsModel::refresh()
{
    if (m_services)
        ask();
}

QCoro::Task<void> SettingsNotificationsModel::ask()
{
    const Lifeline::Token life = m_lifeline.token();
    // Numbers this question. If question 1 is still waiting when question 2 starts, the counter
    // reads 2, and the answer to 1 is dropped whichever arrives first.
    const quint64 asked = ++m_asked;
    const QDBusConnection bus = m_services->options().bus;
    QDBusConnectionInterface *daemon = bus.interface();
    if (!daemon)
        co_return;
    // Owned now, or startable on demand by the bus: either way a notification would show.
    const QDBusPendingReply<bool> owned = daemon->asyncCall(u"NameHasOwner"_s, notificationService);
    // Both calls are sent before either is awaited, so the waiting times overlap instead of adding
    // up.
    const QDBusPendingReply<QStringList> activatable = daemon->asyncCall(u"ListActivatableNames"_s);
    co_await owned;
    co_await activatable;
    // A newer question answers for the later state; an older answer must not overwrite it.
    if (!life.isAlive() || asked != m_asked)
        co_return;
    // A failed call counts as a no for its half, so one good answer is enough for a yes.
    const bool available = (owned.isValid() && owned.value())
        || (activatable.isValid() && activatable.value().contains(notificationService));
    // An unset optional equals neither true nor false, so the first answer is announced even when
    // it is false.
    if (m_available == available)
        co_return;
    m_available = available;
    Q_EMIT statusChanged();
}

void SettingsNotificationsModel::openSettings()
{
    if (m_services && m_command)
        m_services->options().start(*m_command);
}

#include "moc_SettingsNotificationsModel.cpp"
