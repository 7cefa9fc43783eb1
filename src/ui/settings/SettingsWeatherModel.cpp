/*
 * Runs the weather card's lookups against the weather service and turns their outcome into text.
 * search and useCurrentLocation both pass through begin, which claims the busy flag, and their
 * callbacks pass through end, which stores the error and releases it. Message and place line are
 * built on each read, so a new service or new texts only need the signals.
 */
#include "settings/SettingsWeatherModel.h"

#include "kit/EngineObjects.h"
#include "kit/Texts.h"
#include "weather/WeatherService.h"

#include <QCoroTask>

using namespace Qt::StringLiterals;

namespace {

// The error is kept as a plain number and turned back here: a stored NotFound gives
// "settings.weather.notFound". Offline leaves the switch and shares the last return with any
// number that matches no case.
QString weatherMessageKey(int error)
{
    switch (WeatherService::LookupError(error)) {
    case WeatherService::LookupError::NotFound:
        return u"settings.weather.notFound"_s;
    case WeatherService::LookupError::LocationDenied:
        return u"settings.weather.locationDenied"_s;
    case WeatherService::LookupError::LocationFailed:
        return u"settings.weather.locationFailed"_s;
    case WeatherService::LookupError::Offline:
        break;
    }
    return u"settings.weather.offline"_s;
}

} // namespace

SettingsWeatherModel::SettingsWeatherModel(QObject *parent)
    : QObject(parent)
{ }

void SettingsWeatherModel::componentComplete()
{
    if (m_service)
        return;
    if (QQmlEngine *engine = qmlEngine(this))
        setService(EngineObjects::of(*engine).get<WeatherService>());
}

void SettingsWeatherModel::setService(WeatherService *service)
{
    if (service == m_service)
        return;
    disconnect(m_placeWatch);
    m_service = service;
    if (service)
        m_placeWatch = connect(service, &WeatherService::placeChanged, this, &SettingsWeatherModel::placeChanged);
    Q_EMIT serviceChanged();
    Q_EMIT placeChanged();
}

void SettingsWeatherModel::setTexts(Texts *texts)
{
    if (texts == m_texts)
        return;
    m_texts = texts;
    Q_EMIT textsChanged();
    Q_EMIT messageChanged();
    Q_EMIT placeChanged();
}

QString SettingsWeatherModel::LW(const QString &key, const QVariantList &arguments) const
{
    // Without texts the key itself is shown.
    return m_texts ? m_texts->LW(key, arguments) : key;
}

QString SettingsWeatherModel::message() const
{
    return m_error ? LW(weatherMessageKey(*m_error)) : QString();
}

bool SettingsWeatherModel::hasPlace() const
{
    return m_service && m_service->place();
}

QString SettingsWeatherModel::currentLine() const
{
    // Covers a missing service as well as a missing place, so the dereferences below have
    // something to read.
    if (!hasPlace())
        return {};
    const WeatherPlace &place = *m_service->place();
    return LW(
        u"settings.weather.current"_s, { place.isCurrentLocation() ? LW(u"weather.place.current"_s) : place.name });
}

bool SettingsWeatherModel::begin()
{
    if (m_busy || !m_service)
        return false;
    // The flag is set before the service is called, so a second action started meanwhile gets
    // false from begin.
    m_busy = true;
    Q_EMIT busyChanged();
    if (m_error) {
        m_error.reset();
        Q_EMIT messageChanged();
    }
    return true;
}

void SettingsWeatherModel::end(std::optional<int> error)
{
    m_error = error;
    m_busy = false;
    // Both members are set before the first signal, so a listener to messageChanged already finds
    // the action finished.
    Q_EMIT messageChanged();
    Q_EMIT busyChanged();
}

bool SettingsWeatherModel::search(const QString &query)
{
    if (!begin())
        return false;
    const QPointer<SettingsWeatherModel> self(this);
    QCoro::connect(m_service->search(query), this, [self](const std::optional<WeatherService::LookupError> &error) {
        // The guarded pointer is null once the card is destroyed; the callback must not reach the
        // members then.
        if (!self)
            return;
        // Ends the busy state before searchSucceeded is sent, so a listener could start the next
        // search right away.
        self->end(error ? std::optional(int(*error)) : std::nullopt);
        if (!error)
            Q_EMIT self->searchSucceeded();
    });
    return true;
}

bool SettingsWeatherModel::useCurrentLocation()
{
    if (!begin())
        return false;
    const QPointer<SettingsWeatherModel> self(this);
    QCoro::connect(
        m_service->useCurrentLocation(), this, [self](const std::optional<WeatherService::LookupError> &error) {
            if (self)
                self->end(error ? std::optional(int(*error)) : std::nullopt);
        });
    return true;
}

void SettingsWeatherModel::clearPlace()
{
    // Does not go through begin, so clearing also works while a lookup runs and leaves the last
    // message standing.
    if (m_service)
        m_service->clearPlace();
}

#include "moc_SettingsWeatherModel.cpp"
