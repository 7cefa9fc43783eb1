/*
 * Hands a later start's request to the process that owns the bus name, and answers such requests
 * in that owner. claim() decides the role: after Taken a start calls activateOwner() and is done,
 * after Owner it calls serve() and later answer(). Requests from the bus pass through the adaptor
 * into activate() or runAction(), which keep them in m_waiting until answer() has set the
 * callbacks and call those directly from then on.
 */
#include "SingleInstance.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

#include <utility>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcInstance, "com.zelmo.kolvexa.shell")

namespace {

constexpr auto applicationInterface = "org.freedesktop.Application";
// Bounds how long a start can block in activateOwner(): an owner that stays silent for 5 s gives
// an error reply, and the start reports failure.
constexpr int activateTimeoutMs = 5000;

// The part of org.freedesktop.Application that a second start needs: Activate, and
// ActivateAction for a start that asks for more than the window.
class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    ApplicationAdaptor(QObject *parent, std::function<void()> onActivate, std::function<void(const QString &)> onAction)
        : QDBusAbstractAdaptor(parent)
        , m_onActivate(std::move(onActivate))
        , m_onAction(std::move(onAction))
    { }

public Q_SLOTS:
    // The platform data (a startup notification token, if any) is not needed on X11 with our
    // window manager hints, so it is not read.
    void Activate(const QVariantMap &platformData)
    {
        Q_UNUSED(platformData)
        m_onActivate();
    }

    // The action's parameter and the platform data are not needed by any action of ours.
    void ActivateAction(const QString &name, const QVariantList &parameter, const QVariantMap &platformData)
    {
        Q_UNUSED(parameter)
        Q_UNUSED(platformData)
        m_onAction(name);
    }

private:
    std::function<void()> m_onActivate;
    std::function<void(const QString &)> m_onAction;
};

} // namespace

SingleInstance::SingleInstance(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{ }

SingleInstance::Claim SingleInstance::claim()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return Claim::NoBus;
    // Without DontQueueService a refused start would stay in line for the name and could become
    // its owner after it had already handed its request over.
    const auto reply = m_bus.interface()->registerService(QLatin1StringView(serviceName),
        QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    // A failed call says nothing about an owner, so it counts as NoBus and not as Taken, which
    // would send the request to a process that may not exist.
    if (!reply.isValid()) {
        qCWarning(lcInstance) << "Kolvexa: the session bus refused our name:" << reply.error().message();
        return Claim::NoBus;
    }
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? Claim::Owner : Claim::Taken;
}

bool SingleInstance::activateOwner(const QString &action)
{
    // The arguments must match the adaptor's slots: "quick-add" travels as the name, an empty list
    // and an empty map, while a plain Activate carries the map alone.
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1StringView(serviceName), QLatin1StringView(objectPath),
        QLatin1StringView(applicationInterface), action.isEmpty() ? u"Activate"_s : u"ActivateAction"_s);
    if (!action.isEmpty())
        call << action << QVariantList();
    call << QVariantMap();
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, activateTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcInstance) << "Kolvexa: the running instance did not answer:" << reply.errorMessage();
        return false;
    }
    return true;
}

bool SingleInstance::serve()
{
    // registerObject() exports the adaptors it finds among the object's children, so the adaptor
    // has to be a child of the very object registered here. Ownership runs from this object to the
    // host and on to the adaptor.
    auto *host = new QObject(this);
    new ApplicationAdaptor(
        host, [this] { activate(); }, [this](const QString &name) { runAction(name); });
    return m_bus.registerObject(QLatin1StringView(objectPath), host);
}

void SingleInstance::answer(std::function<void()> onActivate, std::function<void(const QString &)> onAction)
{
    m_onActivate = std::move(onActivate);
    m_onAction = std::move(onAction);
    // Set before the replay below; otherwise activate() and runAction() would put the requests
    // back into m_waiting instead of running them.
    m_answering = true;
    // The list is moved out first, so a callback that leads to another request can't change the
    // list being walked. Waiting entries "" and "quick-add" give the window first, then the
    // action.
    const QStringList waiting = std::exchange(m_waiting, {});
    for (const QString &name : waiting) {
        if (name.isEmpty())
            activate();
        else
            runAction(name);
    }
}

void SingleInstance::activate()
{
    if (!m_answering)
        m_waiting.append(QString());
    else if (m_onActivate)
        m_onActivate();
}

void SingleInstance::runAction(const QString &name)
{
    // An empty name in m_waiting means Activate, so a nameless action is dropped here; queued, it
    // would come back as a request for the window.
    if (name.isEmpty())
        return;
    if (!m_answering)
        m_waiting.append(name);
    else if (m_onAction)
        m_onAction(name);
}

#include "SingleInstance.moc"
#include "moc_SingleInstance.cpp"
