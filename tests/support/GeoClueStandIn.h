/*
 * Answers D-Bus calls by their member name alone and turns the start of a client into delayed
 * location signals. A caller makes a client, sets its properties and starts it; the signals then
 * name location paths, and reading the properties of such a path yields the coordinates. The mode
 * is looked at during both the start and the read, so a test sets it before the calls it should
 * shape. The signals come from timers, so the event loop must run for them to go out.
 */
#pragma once

// A stand-in GeoClue2 service on a test's own bus: it makes location clients, records what a
// client sets (desktop id, accuracy), and answers a start as the mode says: one location, two,
// a refusal, silence, or a location off the globe.

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cmath>

enum class GeoClueFakeMode { Answer, Deny, Silent, TwoUpdates, OffTheGlobe, NotANumber };

// A stand-in GeoClue2 service that answers the calls a location client makes.
class GeoClueFake : public QDBusVirtualObject
{
public:
    GeoClueFakeMode mode = GeoClueFakeMode::Answer;
    QString desktopId;
    uint accuracy = 0;
    int created = 0;
    QStringList deleted;
    QDBusConnection bus;

    explicit GeoClueFake(QDBusConnection connection)
        : bus(std::move(connection))
    { }

    QString introspect(const QString &) const override { return {}; }

    // Returns true for every call, which tells Qt that it was handled. A member not listed here
    // gets an empty reply, not an error.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString member = message.member();
        const QList<QVariant> args = message.arguments();
        QDBusMessage reply = message.createReply();
        if (member == QLatin1StringView("CreateClient")) {
            reply << QVariant::fromValue(
                QDBusObjectPath(QStringLiteral("/org/freedesktop/GeoClue2/Client/%1").arg(++created)));
        } else if (member == QLatin1StringView("DeleteClient")) {
            deleted << qvariant_cast<QDBusObjectPath>(args.value(0)).path();
        } else if (member == QLatin1StringView("Set")) {
            // The arguments are interface, property name and value; the value is wrapped in a
            // D-Bus variant and has to be unwrapped first.
            const QVariant value = qvariant_cast<QDBusVariant>(args.value(2)).variant();
            if (args.value(1).toString() == QLatin1StringView("DesktopId"))
                desktopId = value.toString();
            else if (args.value(1).toString() == QLatin1StringView("RequestedAccuracyLevel"))
                accuracy = value.toUInt();
        } else if (member == QLatin1StringView("Start")) {
            // A silent start still succeeds with an empty reply; only the signal stays away.
            if (mode == GeoClueFakeMode::Deny)
                reply = message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("Agent refused"));
            else if (mode != GeoClueFakeMode::Silent)
                announce(message.path());
        } else if (member == QLatin1StringView("GetAll")) {
            // Only the end of the path picks the location: ".../Location/2" gives 1.0 and 1.0, any
            // other path the first pair.
            const bool second = message.path().endsWith(QLatin1StringView("/2"));
            double latitude = second ? 1.0 : 48.13743;
            if (mode == GeoClueFakeMode::OffTheGlobe)
                latitude = 91;
            if (mode == GeoClueFakeMode::NotANumber)
                latitude = std::nan("");
            reply << QVariantMap { { QStringLiteral("Latitude"), latitude },
                { QStringLiteral("Longitude"), second ? 1.0 : -0.1276 }, { QStringLiteral("Accuracy"), 3000.0 } };
        }
        connection.send(reply);
        return true;
    }

private:
    void announce(const QString &client)
    {
        const int updates = mode == GeoClueFakeMode::TwoUpdates ? 2 : 1;
        for (int i = 1; i <= updates; ++i) {
            QDBusMessage signal = QDBusMessage::createSignal(
                client, QStringLiteral("org.freedesktop.GeoClue2.Client"), QStringLiteral("LocationUpdated"));
            signal << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))
                   << QVariant::fromValue(
                          QDBusObjectPath(QStringLiteral("/org/freedesktop/GeoClue2/Location/%1").arg(i)));
            // The signals leave after 20 and 40 ms, so they keep their order and follow the reply,
            // which is sent after this method returns.
            QTimer::singleShot(20 * i, this, [this, signal] { bus.send(signal); });
        }
    }
};

// The stand-in on a connection of its own, owning the service name while it lives.
struct GeoClueStandIn
{
    QString name;
    QDBusConnection connection;
    // Declared after the connection because it is built from it.
    GeoClueFake fake;

    explicit GeoClueStandIn(const QString &connectionName)
        : name(connectionName)
        , connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
        , fake(connection)
    {
        // The object goes up before the name, so whoever sees the name finds it answering. SubPath
        // also routes the client and location paths below it here.
        connection.registerVirtualObject(QStringLiteral("/org/freedesktop/GeoClue2"), &fake, QDBusConnection::SubPath);
        connection.registerService(QStringLiteral("org.freedesktop.GeoClue2"));
    }
    ~GeoClueStandIn()
    {
        connection.unregisterService(QStringLiteral("org.freedesktop.GeoClue2"));
        connection.unregisterObject(QStringLiteral("/org/freedesktop/GeoClue2"), QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(name);
    }
};
