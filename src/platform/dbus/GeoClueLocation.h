#pragma once

// One coarse fix from GeoClue2 on the system bus: a client of our own (created for the request
// and deleted after it) with our desktop id and city accuracy, started, and the first location
// it reports. GeoClue asks its agent whether we may know it; a refusal, or no agent at all,
// comes back as access denied. A bus without GeoClue is "unavailable", not "denied". Silence
// ends the request at the deadline.

#include "LocationSource.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

class GeoClueRequest;

class GeoClueLocation : public QObject, public LocationSource
{
    Q_OBJECT

public:
    struct Options
    {
        QDBusConnection bus = QDBusConnection::systemBus(); // a private one in tests
        QString desktopId = QStringLiteral("com.zelmo.kolvexa");
        // GeoClue's "city" level: a few kilometres is plenty for a forecast.
        uint accuracyLevel = 4;
        std::chrono::milliseconds deadline = std::chrono::seconds(30);
    };

    explicit GeoClueLocation(Options options, QObject *parent = nullptr);
    ~GeoClueLocation() override;

    QCoro::Task<LocationSource::Result> current() override;

private:
    QCoro::Task<void> ask(QPointer<GeoClueRequest> request);

    Options m_options;
    QPointer<GeoClueRequest> m_active;
};

// One request in flight: its first end wins, whatever comes after does nothing.
class GeoClueRequest : public QObject
{
    Q_OBJECT

public:
    explicit GeoClueRequest(std::chrono::milliseconds deadline, QObject *parent = nullptr);

    bool isDone() const { return m_result.has_value(); }
    // What it ended with, once it has.
    const std::optional<LocationSource::Result> &result() const { return m_result; }
    void finish(const LocationSource::Result &result);

Q_SIGNALS:
    void done(const LocationSource::Result &result);
    // A new location object, or an empty path once the request has ended.
    void updated(const QString &path);

public Q_SLOTS:
    void onLocationUpdated(const QDBusObjectPath &previous, const QDBusObjectPath &location);

private:
    QTimer m_deadline;
    std::optional<LocationSource::Result> m_result;
};
