/*
 * Keeps one place and its forecast, loads both from the settings and fetches new forecasts over
 * HTTP. start(), the two timers and a newly chosen place lead to refresh(), which lets one
 * forecast request run at a time; fetchForecast() drops an answer whose place has changed.
 * search() and useCurrentLocation() find a place and hand it to choosePlace(). Web requests go
 * through get(), which sets the limits and turns failures into an empty optional. Coroutines may
 * outlive the service, so after each wait they check a QPointer before touching members. Sample
 * mode fetches nothing.
 */
#include "weather/WeatherService.h"

#include "weather/OpenMeteo.h"

#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSettings>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWeather, "kolvexa.weather")

namespace {

constexpr qint64 weatherShownForSeconds = 6 * 3600;
constexpr auto weatherTestPrefix = "weather:"_L1;
constexpr int weatherSecondsPerHour = 3600;

// Two decimals, halves away from zero: the precision a place is stored with.
double weatherTwoDecimals(double degrees)
{
    return std::round(degrees * 100) / 100;
}

template<typename T> std::optional<T> weatherLoad(QSettings &settings, const char *key)
{
    const QJsonDocument document = QJsonDocument::fromJson(settings.value(QLatin1StringView(key)).toByteArray());
    if (document.isNull())
        return std::nullopt;
    const QJsonValue value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    try {
        // fromJson() reports unusable data by throwing; catching it here lets the service start
        // without the stored value.
        return T::fromJson(value);
    } catch (const Json::DecodeError &error) {
        qCWarning(lcWeather) << "Kolvexa: stored" << key << "is not usable:" << error.message;
        return std::nullopt;
    }
}

template<typename T> void weatherSave(QSettings &settings, const char *key, const std::optional<T> &value)
{
    const QJsonValue json = value ? value->toJson() : QJsonValue();
    if (!json.isObject()) {
        settings.remove(QLatin1StringView(key));
        return;
    }
    settings.setValue(QLatin1StringView(key), QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
}

bool weatherIsPrecipitation(int code)
{
    return (code >= 51 && code <= 57) || (code >= 61 && code <= 67) || (code >= 71 && code <= 77)
        || (code >= 80 && code <= 82) || (code >= 85 && code <= 86) || (code >= 95 && code <= 99);
}

} // namespace

WeatherService::WeatherService(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    if (m_options.forecastOrigin.isEmpty())
        m_options.forecastOrigin = OpenMeteo::defaultForecastOrigin();
    if (m_options.geocodingOrigin.isEmpty())
        m_options.geocodingOrigin = OpenMeteo::defaultGeocodingOrigin();
    m_timer.setInterval(m_options.refreshInterval);
    // The timer may fire late after a suspend; a coarse timer is precise enough for half an hour.
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WeatherService::refresh);
    m_wakeDelay.setSingleShot(true);
    m_wakeDelay.setInterval(m_options.wakeDelay);
    connect(&m_wakeDelay, &QTimer::timeout, this, &WeatherService::refresh);
}

// A QPointer to this object turns null in ~QObject, after this body has run. The coroutines that
// abort() resumes here therefore still see a live pointer and need m_closing to know that they
// must stop.
WeatherService::~WeatherService()
{
    // Each ended request resumes its step here, which sees the service closing and stops.
    m_closing = true;
    const auto replies = m_inFlight;
    for (const QPointer<QNetworkReply> &reply : replies)
        if (reply)
            reply->abort();
}

void WeatherService::setDetailsPinned(bool pinned)
{
    if (pinned == m_detailsPinned)
        return;
    m_detailsPinned = pinned;
    Q_EMIT detailsPinnedChanged();
}

void WeatherService::setPlace(std::optional<WeatherPlace> place)
{
    if (place == m_place)
        return;
    m_place = std::move(place);
    Q_EMIT placeChanged();
}

void WeatherService::setReport(std::optional<WeatherReport> report)
{
    if (report == m_report)
        return;
    m_report = std::move(report);
    Q_EMIT reportChanged();
}

std::optional<WeatherReport> WeatherService::shown(const QDateTime &now, const Calendar &calendar) const
{
    if (!m_place)
        return std::nullopt;
    if (m_options.sample)
        return sampleReport(m_sampleCode, now, m_sampleAge, calendar);
    if (!m_report)
        return std::nullopt;
    // A report from 23:50 is gone at 00:10, though it is 20 minutes old.
    if (calendar.date(m_report->fetchedAt) != calendar.date(now))
        return std::nullopt;
    if (m_report->fetchedAt.secsTo(now) >= weatherShownForSeconds)
        return std::nullopt;
    return m_report;
}

void WeatherService::start()
{
    if (m_started)
        return;
    // Returns before m_started is set, so in sample mode neither the refresh timer nor a wake
    // leads to a request.
    if (m_options.sample) {
        setPlace(WeatherPlace { u"Berlin, Deutschland"_s, sampleLatitude, sampleLongitude });
        return;
    }
    m_started = true;
    // The place must be there before refresh(), which does nothing without one; the stored report
    // is available while the first request runs.
    setPlace(weatherLoad<WeatherPlace>(*m_options.settings, placeKey));
    setReport(weatherLoad<WeatherReport>(*m_options.settings, reportKey));
    m_timer.start();
    refresh();
}

void WeatherService::wokeUp()
{
    // Starting a running timer begins its delay again, so wakes in quick succession lead to one
    // refresh.
    if (m_started)
        m_wakeDelay.start();
}

void WeatherService::refresh()
{
    if (m_options.sample || !m_place || m_refreshing)
        return;
    // Set before the call: the coroutine runs at once up to its first wait, and without a usable
    // address it ends and clears the flag before returning. Set afterwards, the flag would stay
    // true and block later refreshes.
    m_refreshing = true;
    fetchForecast(*m_place);
}

// The place comes by value, so the copy still tells after the wait which place was asked for. A
// missing address, a failed request and an unreadable answer all leave fetched empty and reach the
// shared end below, which clears the flag and emits refreshFinished.
QCoro::Task<void> WeatherService::fetchForecast(WeatherPlace place)
{
    const QPointer<WeatherService> self(this);
    std::optional<WeatherReport> fetched;
    if (const auto url = OpenMeteo::forecastURL(place, m_options.forecastOrigin)) {
        const std::optional<QByteArray> body = co_await get(*url);
        if (!self || m_closing)
            co_return;
        if (body) {
            const auto decoded = OpenMeteo::decodeForecast(*body, m_options.now());
            if (decoded)
                fetched = decoded.value;
            else
                qCWarning(lcWeather) << "Kolvexa: the forecast answer is not usable:" << decoded.error.message;
        }
    }
    // Cleared before the branch below, where refresh() would otherwise return without a new
    // request.
    m_refreshing = false;
    if (m_place == place) {
        if (fetched) {
            setReport(std::move(fetched));
            weatherSave(*m_options.settings, reportKey, m_report);
        }
    } else {
        // The place changed while this ran: its answer is stale, the new place gets its own.
        refresh();
    }
    Q_EMIT refreshFinished();
}

// Each test refuses with its own reason, and the origin comes back when all pass. A host name such
// as localhost is refused too, because QHostAddress takes literal addresses and does not look
// names up. Even a closing slash is refused, as it counts as a path.
WeatherService::StandIn WeatherService::standInOrigin(const QString &value)
{
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid())
        return { std::nullopt, u"it is no address"_s };
    if (url.scheme() != u"http"_s)
        return { std::nullopt, u"its scheme is not http"_s };
    if (!url.path().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return { std::nullopt, u"it has more than a host and a port"_s };
    if (!QHostAddress(url.host()).isLoopback())
        return { std::nullopt, u"its host is no loopback address"_s };
    return { url.toString(), {} };
}

QCoro::Task<std::optional<QByteArray>> WeatherService::get(QUrl url)
{
    if (m_options.refuseRequests) {
        qCWarning(lcWeather) << "Kolvexa: no weather request is made: the stand-in origin was refused";
        co_return std::nullopt;
    }
    QNetworkRequest request(url);
    // A moved address is not followed: it could lead anywhere, plain http included.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(int(m_options.inactivityLimit.count()));
    request.setRawHeader("Accept", "application/json");

    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        m_options.network->get(request), [](QNetworkReply *r) { r->deleteLater(); });
    QNetworkReply *raw = reply.get();
    // The reply is the context object, so the connection ends with it. The total is -1 while the
    // length is unknown; the received bytes then decide.
    connect(raw, &QNetworkReply::downloadProgress, raw, [raw](qint64 received, qint64 total) {
        if (received > maximumAnswerBytes || total > maximumAnswerBytes)
            raw->abort();
    });
    // A server that trickles a byte now and then never trips the inactivity limit; this one
    // ends the request all the same.
    QTimer total;
    total.setSingleShot(true);
    connect(&total, &QTimer::timeout, raw, &QNetworkReply::abort);
    total.start(m_options.totalLimit);
    m_inFlight.append(raw);
    const QPointer<WeatherService> self(this);
    co_await qCoro(raw).waitForFinished();
    if (!self || m_closing)
        co_return std::nullopt;
    m_inFlight.removeAll(raw);
    total.stop();

    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Both are tested: a request cut off midway can carry status 200 already, and a redirect left
    // unfollowed is no error but has a status such as 302.
    if (raw->error() != QNetworkReply::NoError || status != 200) {
        qCWarning(lcWeather) << "Kolvexa: weather request failed:" << status << raw->errorString();
        co_return std::nullopt;
    }
    QByteArray body = raw->readAll();
    // The limit above acts on progress signals; this test holds for the finished body whatever
    // they reported.
    if (body.size() > maximumAnswerBytes)
        co_return std::nullopt;
    co_return body;
}

// refresh() comes last, as it asks for m_place. With a request under way it does nothing, and
// fetchForecast() starts the next one when it finds the place changed.
void WeatherService::choosePlace(const WeatherPlace &place)
{
    setPlace(place);
    setReport(std::nullopt);
    weatherSave(*m_options.settings, placeKey, m_place);
    m_options.settings->remove(QLatin1StringView(reportKey));
    refresh();
}

QCoro::Task<std::optional<WeatherService::LookupError>> WeatherService::search(QString query)
{
    if (m_options.sample) {
        setPlace(WeatherPlace { query, sampleLatitude, sampleLongitude });
        co_return std::nullopt;
    }
    const auto url = OpenMeteo::geocodingURL(query, m_options.language(), m_options.geocodingOrigin);
    if (!url)
        co_return LookupError::NotFound;
    const QPointer<WeatherService> self(this);
    const std::optional<QByteArray> body = co_await get(*url);
    if (!self || m_closing)
        co_return LookupError::Offline;
    if (!body)
        co_return LookupError::Offline;
    const auto decoded = OpenMeteo::decodePlace(*body);
    // Two layers: decoding can fail, or succeed with an answer that names no place. Both mean not
    // found.
    if (!decoded || !*decoded.value)
        co_return LookupError::NotFound;
    choosePlace(**decoded.value);
    co_return std::nullopt;
}

QCoro::Task<std::optional<WeatherService::LookupError>> WeatherService::useCurrentLocation()
{
    if (m_options.sample) {
        setPlace(WeatherPlace { QString(), sampleLatitude, sampleLongitude });
        co_return std::nullopt;
    }
    if (!m_options.location)
        co_return LookupError::LocationFailed;
    const QPointer<WeatherService> self(this);
    const LocationSource::Result result = co_await m_options.location->current();
    if (!self)
        co_return LookupError::LocationFailed;
    if (const auto *failure = std::get_if<LocationSource::Failure>(&result))
        co_return *failure == LocationSource::Failure::Denied ? LookupError::LocationDenied
                                                              : LookupError::LocationFailed;
    const auto fix = std::get<LocationSource::Fix>(result);
    // Rounded before it is stored or sent, so the place is known to 0.01 degree, about 1.1
    // kilometres from north to south.
    const WeatherPlace place { QString(), weatherTwoDecimals(fix.latitude), weatherTwoDecimals(fix.longitude) };
    // A fix off the globe is a fault of the location service, not a place to ask about.
    if (!isValidCoordinate(place.latitude, place.longitude))
        co_return LookupError::LocationFailed;
    choosePlace(place);
    co_return std::nullopt;
}

// A request still under way no longer finds its place in m_place: its answer is dropped, and the
// refresh() after it has nothing to ask for.
void WeatherService::clearPlace()
{
    setPlace(std::nullopt);
    // Sample mode writes nothing to the settings, so values stored by a normal run stay.
    if (m_options.sample)
        return;
    setReport(std::nullopt);
    m_options.settings->remove(QLatin1StringView(placeKey));
    m_options.settings->remove(QLatin1StringView(reportKey));
}

void WeatherService::handleTestWord(const QString &word)
{
    if (!m_options.dryRun || !word.startsWith(weatherTestPrefix))
        return;
    const QStringView rest = QStringView(word).mid(weatherTestPrefix.size());
    if (rest == u"details") {
        setDetailsPinned(!m_detailsPinned);
        return;
    }
    if (rest == u"stale") {
        m_sampleAge = m_sampleAge > 3600 ? 300 : 7200;
        Q_EMIT sampleChanged();
        return;
    }
    bool number = false;
    const int code = rest.toInt(&number);
    // toInt() takes a leading plus sign, which is refused here. "weather:71" sets code 71; a rest
    // that is no number changes nothing.
    if (number && !rest.startsWith(u'+')) {
        m_sampleCode = code;
        Q_EMIT sampleChanged();
    }
}

WeatherReport WeatherService::sampleReport(int code, const QDateTime &now, double age, const Calendar &calendar)
{
    const QDateTime start = calendar.startOfDay(now);
    const WeatherCondition condition = WeatherConditions::fromWmo(code);
    const double base = condition == WeatherCondition::Snow || condition == WeatherCondition::SnowShowers ? -2 : 6;
    const int laterCode = WeatherConditions::isWet(condition) ? 3 : 61;
    WeatherReport report;
    report.fetchedAt = now.addMSecs(-qint64(std::llround(age * 1000)));
    // With a base of 6 the day runs from 1 to 7 and it is 5 now; the hourly values below stay
    // within that range.
    report.temperature = base - 1;
    report.code = code;
    report.isDay = true;
    report.low = base - 5;
    report.high = base + 1;
    for (int i = 0; i < 24; ++i) {
        WeatherReport::Hour hour;
        hour.time = start.addSecs(qint64(i) * weatherSecondsPerHour);
        hour.code = i <= 14 ? code : laterCode;
        // Warmest at hour 14 and a third of a degree less for each hour away: with a base of 6,
        // hour 8 has 6 - 6 / 3 = 4. The divisor 3.0 keeps the thirds.
        hour.temperature = base - std::abs(i - 14) / 3.0;
        hour.precipitationProbability = weatherIsPrecipitation(hour.code) ? 80 : 10;
        report.hours.append(hour);
    }
    return report;
}

#include "moc_WeatherService.cpp"
