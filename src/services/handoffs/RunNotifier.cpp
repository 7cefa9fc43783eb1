/*
 * Takes finished agent runs from `check`, posts each one that is due over D-Bus without waiting
 * for the reply, and turns the server's click signals into a call of `openToday`. `start` must
 * come before the first post for the action buttons to appear and for clicks to count, since it
 * learns the server's owner and capabilities. The identifiers in `m_sent` link the two halves: a
 * post's reply adds one, and a click, a close or a change of server takes it out.
 */
#include "handoffs/RunNotifier.h"

#include "handoffs/DatedKeys.h"
#include "handoffs/SafeText.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QLoggingCategory>
#include <QSettings>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// This string serves both as the bus name and as the interface name in the calls below.
const QString notifierService = u"org.freedesktop.Notifications"_s;
const QString notifierPath = u"/org/freedesktop/Notifications"_s;

} // namespace

RunNotifier::RunNotifier(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    if (!m_options.persists || !m_options.defaults)
        return;
    // Reading back the stored runs keeps a restart from announcing them a second time.
    m_announced = DatedKeys::read(*m_options.defaults, QLatin1StringView(announcedKey));
}

void RunNotifier::start()
{
    // A second call would connect the signals twice and add another watcher.
    if (m_started || m_options.dryRun)
        return;
    m_started = true;
    QDBusConnection bus = m_options.bus;
    if (QDBusConnectionInterface *names = bus.interface()) {
        // With no server running this stays empty, and `fromServer` then refuses every signal
        // until the watcher reports an owner.
        m_owner = names->serviceOwner(notifierService).value();
        auto *watcher = new QDBusServiceWatcher(notifierService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &owner) {
                m_owner = owner;
                // Identifiers belong to the server that gave them out.
                m_sent.clear();
                // So do its capabilities: a server that starts after us, or replaces another, is
                // asked afresh; without a server nothing is known.
                if (owner.isEmpty()) {
                    // Moves the number on although nothing is asked: if question 1 is still open
                    // when the server goes, the number becomes 2 and the late answer to 1 cannot
                    // switch the actions back on.
                    ++m_capabilityQuestion;
                    m_actions = false;
                } else {
                    readCapabilities();
                }
            });
    }
    // The trailing `QDBusMessage` in the slot is filled in by Qt with the signal itself, which is
    // how the slot learns the sender.
    bus.connect(notifierService, notifierPath, notifierService, u"ActionInvoked"_s, this,
        SLOT(actionInvoked(uint, QString, QDBusMessage)));
    bus.connect(notifierService, notifierPath, notifierService, u"NotificationClosed"_s, this,
        SLOT(notificationClosed(uint, uint, QDBusMessage)));
    readCapabilities();
}

void RunNotifier::readCapabilities()
{
    const QDBusMessage ask
        = QDBusMessage::createMethodCall(notifierService, notifierPath, notifierService, u"GetCapabilities"_s);
    auto *reply = new QDBusPendingCallWatcher(m_options.bus.asyncCall(ask), this);
    const quint64 question = ++m_capabilityQuestion;
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this, question](QDBusPendingCallWatcher *call) {
        // Only the answer to the last question counts: an older one may come from a server gone.
        if (question == m_capabilityQuestion) {
            const QDBusPendingReply<QStringList> capabilities = *call;
            // An error reply counts as a server without actions.
            m_actions = capabilities.isValid() && capabilities.value().contains(u"actions"_s);
        }
        call->deleteLater();
    });
}

QString RunNotifier::label(
    const AgentRun &run, const std::function<QString(const QString &, const QVariantList &)> &texts)
{
    QString name;
    // Cleaning first drops a trailing slash: "/home/u/demo/" gives "demo", while "/" gives an
    // empty name and falls through to the agent's.
    if (!run.project.isEmpty())
        name = QDir::cleanPath(run.project).section(u'/', -1);
    if (name.isEmpty() && texts)
        name = texts(run.source == AgentSource::Codex ? u"runs.codex"_s : u"runs.claude"_s, {});
    return SafeText::line(name, 60);
}

void RunNotifier::check(const QList<AgentRun> &runs, const QDateTime &now, bool quiet)
{
    const QList<AgentRun> due
        = AgentRuns::toAnnounce(runs, now, QSet<QString>(m_announced.keyBegin(), m_announced.keyEnd()));
    // Old entries are thus dropped and the list stored only when something new is announced.
    if (due.isEmpty())
        return;
    // Recorded and stored before posting, so a run is not tried again when its post fails. A dry
    // run records it in memory too and logs it once.
    for (const AgentRun &run : due)
        m_announced.insert(run.id, now);
    // An entry 43199 seconds old stays and one of 43200 goes; those just added have age 0.
    m_announced.removeIf([&](const auto &entry) { return entry.value().secsTo(now) >= keepSeconds; });
    if (m_options.persists && m_options.defaults)
        DatedKeys::write(*m_options.defaults, QLatin1StringView(announcedKey), m_announced);
    for (const AgentRun &run : due)
        post(run, quiet);
}

void RunNotifier::post(const AgentRun &run, bool quiet)
{
    const QString name = label(run, m_options.texts);
    if (m_options.dryRun) {
        qInfo().noquote() << u"Kolvexa dry run: would announce finished run "_s + name;
        return;
    }
    const auto text = [&](const QString &key, const QVariantList &arguments = {}) {
        return m_options.texts ? m_options.texts(key, arguments) : key;
    };
    QStringList actions;
    // The list is flat, each key followed by its label. A server not known to take actions gets
    // none.
    if (m_actions)
        actions = { u"default"_s, text(u"runs.notify.view"_s), u"view"_s, text(u"runs.notify.view"_s), u"tomorrow"_s,
            text(u"runs.notify.tomorrow"_s) };
    QVariantMap hints;
    // The urgency hint has to travel as a byte, hence `uchar`; 0 is low and 1 normal.
    hints.insert(u"urgency"_s, QVariant::fromValue(uchar(quiet ? 0 : 1)));
    hints.insert(u"category"_s, u"transfer.complete"_s);
    if (quiet)
        hints.insert(u"suppress-sound"_s, true);
    QDBusMessage notify = QDBusMessage::createMethodCall(notifierService, notifierPath, notifierService, u"Notify"_s);
    // The argument order and integer types are fixed by the Notify call. The 0 means that no
    // earlier notification is replaced, and -1 leaves the display time to the server.
    notify << u"Kolvexa"_s << uint(0) << u"com.zelmo.kolvexa"_s << text(u"runs.notify.title"_s, { name })
           << text(u"runs.notify.body"_s) << actions << hints << qint32(-1);
    auto *reply = new QDBusPendingCallWatcher(m_options.bus.asyncCall(notify), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        // A refused or failed post loses this one notification; the run stays announced.
        const QDBusPendingReply<uint> id = *call;
        if (id.isValid()) {
            m_sent.insert(id.value());
            Q_EMIT posted(id.value());
        }
        call->deleteLater();
    });
}

bool RunNotifier::fromServer(const QDBusMessage &signal) const
{
    // Signals carry the sender's unique name, so it is compared with the owner's unique name and
    // not with `notifierService`.
    return !m_owner.isEmpty() && signal.service() == m_owner;
}

void RunNotifier::actionInvoked(uint id, const QString &action, const QDBusMessage &signal)
{
    // The sender is checked first, so a foreign signal cannot use up an identifier. Removing it
    // here makes a second action on the same notification count for nothing.
    if (!fromServer(signal) || !m_sent.remove(id))
        return;
    if ((action == u"default"_s || action == u"view"_s) && m_options.openToday)
        m_options.openToday();
}

void RunNotifier::notificationClosed(uint id, uint reason, const QDBusMessage &signal)
{
    // Whatever the reason, a closed notification can bring no more clicks, so its identifier is
    // dropped.
    Q_UNUSED(reason)
    if (fromServer(signal))
        m_sent.remove(id);
}

#include "moc_RunNotifier.cpp"
