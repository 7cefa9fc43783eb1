#pragma once

// The one source of weather for the views: the chosen place and the last forecast for it, both
// kept in the user defaults ("weather.place", "weather.report"), refreshed every 30 minutes, 10
// seconds after each wake and at start. A place is found by name through the geocoding service
// or by one coarse fix of the machine's location. In sample mode nothing is fetched: a made-up
// day stands in, and the test words "weather:…" of a dry run change its weather and its age.
//
// Every request is bounded: 10 seconds without data or 20 seconds in all end it, a redirect is
// not followed and an answer over 1 MiB is cut off. Whatever way a forecast request ends, the
// next trigger may start another.

#include "LocationSource.h"
#include "support/Calendar.h"
#include "weather/WeatherRecords.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QSettings;

class WeatherService : public QObject
{
    Q_OBJECT
    // Keeps the details of the sidebar badge open; the badge clears it when they are dismissed.
    Q_PROPERTY(bool detailsPinned READ detailsPinned WRITE setDetailsPinned NOTIFY detailsPinnedChanged)

public:
    // Why finding a place failed; the settings card shows one message for each.
    enum class LookupError { NotFound, Offline, LocationDenied, LocationFailed };
    Q_ENUM(LookupError)

    struct Options
    {
        QNetworkAccessManager *network = nullptr; // required
        QSettings *settings = nullptr; // required: the user defaults
        // The wall clock that stamps a fetched report.
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        // The machine's position; none means every location request fails as unavailable.
        LocationSource *location = nullptr;
        bool sample = false; // a dry run with sample data
        bool dryRun = false; // test words are heard only then
        QString forecastOrigin; // empty: the public service
        QString geocodingOrigin; // empty: the public service
        // A stand-in origin was asked for and refused: no request goes anywhere, rather than to
        // the public services the run did not mean to ask.
        bool refuseRequests = false;
        // The language of the place names a search returns, asked at each search.
        std::function<QString()> language = [] { return QStringLiteral("de"); };
        std::chrono::milliseconds refreshInterval = std::chrono::minutes(30);
        std::chrono::milliseconds wakeDelay = std::chrono::seconds(10);
        std::chrono::milliseconds inactivityLimit = std::chrono::seconds(10);
        std::chrono::milliseconds totalLimit = std::chrono::seconds(20);
    };

    static constexpr qint64 maximumAnswerBytes = 1024 * 1024;
    static constexpr auto placeKey = "weather.place";
    static constexpr auto reportKey = "weather.report";
    // The sample place, also what a search or a location lookup sets in sample mode.
    static constexpr double sampleLatitude = 52.52;
    static constexpr double sampleLongitude = 13.41;

    explicit WeatherService(Options options, QObject *parent = nullptr);
    ~WeatherService() override;

    const std::optional<WeatherPlace> &place() const { return m_place; }
    const std::optional<WeatherReport> &report() const { return m_report; }
    bool detailsPinned() const { return m_detailsPinned; }
    void setDetailsPinned(bool pinned);
    bool isSample() const { return m_options.sample; }
    int sampleCode() const { return m_sampleCode; }
    double sampleAge() const { return m_sampleAge; }
    bool isStarted() const { return m_started; }
    bool isRefreshing() const { return m_refreshing; }
    bool refusesRequests() const { return m_options.refuseRequests; }

    // The stand-in for both public services that a dry run may name: "http://" and a loopback
    // address with its port, nothing more, so no switch can send the requests (and the place
    // typed into them) to another machine. The origin, or nothing and why it is refused.
    struct StandIn
    {
        std::optional<QString> origin;
        QString refusal;
    };
    static StandIn standInOrigin(const QString &value);

    // The report to show at `now`: none without a place; in sample mode the made-up day;
    // otherwise the stored report while it is from the same day and less than 6 hours old.
    std::optional<WeatherReport> shown(const QDateTime &now, const Calendar &calendar) const;

    // Once at launch: the stored place and report, the refresh timer and a first refresh; in
    // sample mode only the sample place.
    void start();
    // One forecast request for the current place, unless one is running or there is no place.
    void refresh();
    // A wake of the machine: a refresh after the wake delay, once the network is back.
    void wokeUp();
    // The place a name stands for, then a refresh; nothing on success.
    QCoro::Task<std::optional<LookupError>> search(QString query);
    // The machine's position as the place (with an empty name), then a refresh.
    QCoro::Task<std::optional<LookupError>> useCurrentLocation();
    void clearPlace();

    // A word of the dry run's test hook; words that do not begin with "weather:" are not ours.
    void handleTestWord(const QString &word);

    static WeatherReport sampleReport(int code, const QDateTime &now, double age, const Calendar &calendar);

Q_SIGNALS:
    void placeChanged();
    void reportChanged();
    void detailsPinnedChanged();
    void sampleChanged();
    // A forecast request ended, with or without a new report.
    void refreshFinished();

private:
    QCoro::Task<void> fetchForecast(WeatherPlace place);
    // The body of a 200 answer, or nothing for every other end.
    QCoro::Task<std::optional<QByteArray>> get(QUrl url);
    void setPlace(std::optional<WeatherPlace> place);
    void setReport(std::optional<WeatherReport> report);
    // A newly chosen place: the old report goes, in memory and in the defaults.
    void choosePlace(const WeatherPlace &place);

    Options m_options;
    std::optional<WeatherPlace> m_place;
    std::optional<WeatherReport> m_report;
    bool m_detailsPinned = false;
    int m_sampleCode = 61;
    double m_sampleAge = 300;
    bool m_started = false;
    bool m_refreshing = false;
    QTimer m_timer;
    QTimer m_wakeDelay;
    // The requests under way; a service that goes ends them, so no waiting step outlives it.
    QList<QPointer<QNetworkReply>> m_inFlight;
    bool m_closing = false;
};
