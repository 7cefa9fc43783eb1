/*
 * Runs one GeoClue2 request at a time and turns it into a Fix or a Failure. current() creates a
 * GeoClueRequest, starts ask() and waits for the request's done signal, while ask() walks through
 * the D-Bus calls and reports back through finish(). The deadline timer, a newer current() and an
 * error reply all end the request through that same method. However it ends, ask() runs on to
 * remove the client it was given.
 */
#include "dbus/GeoClueLocation.h"

#include "weather/WeatherRecords.h"

#include <QCoroDBusPendingCall>
#include <QCoroSignal>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcGeoClue, "kolvexa.geoclue")

namespace {

const QString geoClueService = u"org.freedesktop.GeoClue2"_s;
const QString geoClueManagerPath = u"/org/freedesktop/GeoClue2/Manager"_s;
const QString geoClueManager = u"org.freedesktop.GeoClue2.Manager"_s;
const QString geoClueClient = u"org.freedesktop.GeoClue2.Client"_s;
const QString geoClueLocation = u"org.freedesktop.GeoClue2.Location"_s;
const QString geoClueProperties = u"org.freedesktop.DBus.Properties"_s;

// What an error answer means for the user: a refusal, no service to ask, or a plain failure.
LocationSource::Failure geoClueFailure(const QDBusMessage &reply)
{
    const QString name = reply.errorName();
    if (name == QDBusError::errorString(QDBusError::AccessDenied))
        return LocationSource::Failure::Denied;
    if (name == QDBusError::errorString(QDBusError::ServiceUnknown)
        || name == u"org.freedesktop.DBus.Error.NameHasNoOwner"_s
        || name == QDBusError::errorString(QDBusError::Disconnected))
        return LocationSource::Failure::Unavailable;
    return LocationSource::Failure::Failed;
}

QDBusMessage geoClueSet(const QString &client, const QString &property, const QVariant &value)
{
    // Set takes its value as a D-Bus variant, hence the QDBusVariant: accuracy level 4 travels as
    // a variant holding a uint, not as a bare uint, which would not match the method's signature.
    return QDBusMessage::createMethodCall(geoClueService, client, geoClueProperties, u"Set"_s)
        << geoClueClient << property << QVariant::fromValue(QDBusVariant(value));
}

} // namespace

GeoClueRequest::GeoClueRequest(std::chrono::milliseconds deadline, QObject *parent)
    : QObject(parent)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(LocationSource::Failure::Failed); });
    m_deadline.start(deadline);
}

void GeoClueRequest::finish(const LocationSource::Result &result)
{
    // The timer, a newer request and a late reply can all get here. The result is stored before
    // the signals go out, so a call made from within a slot also stops at this check.
    if (m_result)
        return;
    m_result = result;
    m_deadline.stop();
    Q_EMIT done(result);
    // Wakes the asking side if it still waits for a location, so it can stop its client.
    Q_EMIT updated(QString());
}

void GeoClueRequest::onLocationUpdated(const QDBusObjectPath &, const QDBusObjectPath &location)
{
    if (!m_result)
        Q_EMIT updated(location.path());
}

GeoClueLocation::GeoClueLocation(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{ }

GeoClueLocation::~GeoClueLocation() = default;

QCoro::Task<LocationSource::Result> GeoClueLocation::current()
{
    // Ending the older request releases its caller with Failed and lets its ask() clean up its own
    // client; the two requests never share one.
    if (m_active)
        m_active->finish(LocationSource::Failure::Failed);
    const QPointer<GeoClueRequest> request = new GeoClueRequest(m_options.deadline, this);
    m_active = request;
    if (!m_options.bus.isConnected()) {
        request->deleteLater();
        co_return LocationSource::Failure::Unavailable;
    }
    // Not awaited: the task starts at once and runs on by itself after the returned handle is
    // dropped, so its clean-up can outlast current().
    ask(request);
    // The bus may have answered while the request was being asked (an error it knew at once):
    // the request then ended before anyone waited for its signal.
    const LocationSource::Result result
        = request->isDone() ? *request->result() : co_await qCoro(request.data(), &GeoClueRequest::done);
    // Deferred, because this may be running inside finish(), which still has updated() to emit on
    // the request.
    if (request)
        request->deleteLater();
    co_return result;
}

QCoro::Task<void> GeoClueLocation::ask(QPointer<GeoClueRequest> request)
{
    // A copy in the coroutine's own frame, so the clean-up calls still work if this object is
    // destroyed during a wait.
    QDBusConnection bus = m_options.bus;
    const QDBusMessage created = co_await bus.asyncCall(
        QDBusMessage::createMethodCall(geoClueService, geoClueManagerPath, geoClueManager, u"CreateClient"_s));
    if (created.type() == QDBusMessage::ReplyMessage && (!request || request->isDone())) {
        // Replaced or timed out while the client was being made: it goes at once.
        bus.call(QDBusMessage::createMethodCall(geoClueService, geoClueManagerPath, geoClueManager, u"DeleteClient"_s)
                << QVariant::fromValue(QDBusReply<QDBusObjectPath>(created).value()),
            QDBus::NoBlock);
        co_return;
    }
    if (!request || request->isDone())
        co_return;
    if (created.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcGeoClue) << "Kolvexa: no location client:" << created.errorName() << created.errorMessage();
        request->finish(geoClueFailure(created));
        co_return;
    }
    const QString client = QDBusReply<QDBusObjectPath>(created).value().path();

    // The request is a child of this object, so finding it alive above means m_options can still
    // be read after the wait.
    QList<QDBusMessage> steps { geoClueSet(client, u"DesktopId"_s, m_options.desktopId),
        geoClueSet(client, u"RequestedAccuracyLevel"_s, m_options.accuracyLevel) };
    // Heard before the start, so the first location cannot slip by.
    bus.connect(geoClueService, client, geoClueClient, u"LocationUpdated"_s, request.data(),
        SLOT(onLocationUpdated(QDBusObjectPath, QDBusObjectPath)));
    steps.append(QDBusMessage::createMethodCall(geoClueService, client, geoClueClient, u"Start"_s));
    QString location;
    // Sent one by one, each after the reply to the last, so a refused property ends the request
    // before Start is sent. The break leads to the clean-up below, not out of the coroutine.
    for (const QDBusMessage &step : std::as_const(steps)) {
        const QDBusMessage reply = co_await bus.asyncCall(step);
        if (!request || request->isDone())
            break;
        if (reply.type() != QDBusMessage::ReplyMessage) {
            qCWarning(lcGeoClue) << "Kolvexa: location request refused:" << reply.errorName() << reply.errorMessage();
            request->finish(geoClueFailure(reply));
            break;
        }
    }
    if (request && !request->isDone())
        location = co_await qCoro(request.data(), &GeoClueRequest::updated);
    if (request && !request->isDone() && !location.isEmpty()) {
        const QDBusMessage read = co_await bus.asyncCall(
            QDBusMessage::createMethodCall(geoClueService, location, geoClueProperties, u"GetAll"_s)
            << geoClueLocation);
        if (request && !request->isDone()) {
            const QDBusReply<QVariantMap> properties(read);
            const QVariant latitude = properties.value().value(u"Latitude"_s);
            const QVariant longitude = properties.value().value(u"Longitude"_s);
            const double lat = latitude.toDouble();
            const double lon = longitude.toDouble();
            const bool usable = properties.isValid() && latitude.metaType().id() == QMetaType::Double
                && longitude.metaType().id() == QMetaType::Double && isValidCoordinate(lat, lon);
            request->finish(usable ? LocationSource::Result(LocationSource::Fix { lat, lon })
                                   : LocationSource::Result(LocationSource::Failure::Failed));
        }
    }
    if (request)
        bus.disconnect(geoClueService, client, geoClueClient, u"LocationUpdated"_s, request.data(),
            SLOT(onLocationUpdated(QDBusObjectPath, QDBusObjectPath)));
    // One fix is all we wanted: the client goes, so GeoClue stops asking the hardware.
    bus.call(QDBusMessage::createMethodCall(geoClueService, client, geoClueClient, u"Stop"_s), QDBus::NoBlock);
    // Follows Stop on the same connection, so it arrives after it; NoBlock sends both without
    // waiting for a reply.
    bus.call(QDBusMessage::createMethodCall(geoClueService, geoClueManagerPath, geoClueManager, u"DeleteClient"_s)
            << QVariant::fromValue(QDBusObjectPath(client)),
        QDBus::NoBlock);
}

#include "moc_GeoClueLocation.cpp"
