/*
 * Builds one complete snapshot of display strings from the service, the state and the texts, and
 * publishes it only when it differs from the previous one. Setting an input replaces the signal
 * connections and then rebuilds; later changes in the inputs rebuild through those connections.
 * The pinned flag stays outside the snapshot: it is read from and written to the service directly,
 * and its signal is passed on.
 */
#include "kit/WeatherBadgeModel.h"

#include "kit/EngineObjects.h"
#include "kit/Texts.h"
#include "kit/WeatherGlyph.h"
#include "state/AppState.h"
#include "weather/WeatherService.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString badgeConditionName(WeatherCondition condition)
{
    // The enum's value is the index into the names, so their order must match the enumerators;
    // at() throws on a value beyond the table.
    const auto name = Json::EnumNames<WeatherCondition>::names.at(std::size_t(condition));
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString badgeTwoDigits(int value)
{
    // Pads to two places: 7 gives "07", 14 stays "14".
    return u"%1"_s.arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QColor WeatherBadgeModel::dropColor() const
{
    return WeatherDrawing::drop;
}

WeatherBadgeModel::WeatherBadgeModel(QObject *parent)
    : QObject(parent)
{ }

void WeatherBadgeModel::componentComplete()
{
    // A service set before completion wins over the engine's.
    if (m_service)
        return;
    if (QQmlEngine *engine = qmlEngine(this))
        setService(EngineObjects::of(*engine).get<WeatherService>());
}

bool WeatherBadgeModel::detailsPinned() const
{
    return m_service && m_service->detailsPinned();
}

void WeatherBadgeModel::setDetailsPinned(bool pinned)
{
    if (m_service)
        m_service->setDetailsPinned(pinned);
}

void WeatherBadgeModel::setService(WeatherService *service)
{
    if (service == m_service)
        return;
    m_service = service;
    Q_EMIT inputChanged();
    // The pinned state is read through the service, so swapping services can change it without the
    // new one signalling.
    Q_EMIT detailsPinnedChanged();
    rewatch();
    rebuild();
}

void WeatherBadgeModel::setState(AppState *state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT inputChanged();
    rewatch();
    rebuild();
}

void WeatherBadgeModel::setTexts(Texts *texts)
{
    if (texts == m_texts)
        return;
    m_texts = texts;
    Q_EMIT inputChanged();
    rewatch();
    rebuild();
}

void WeatherBadgeModel::watch(QObject *source)
{
    if (!source)
        return;
    const auto changed = [this] { rebuild(); };
    if (auto *service = qobject_cast<WeatherService *>(source)) {
        // The handles are kept because a lambda connection can't be found again by its slot when
        // the sources change.
        m_connections << connect(service, &WeatherService::placeChanged, this, changed)
                      << connect(service, &WeatherService::reportChanged, this, changed)
                      << connect(service, &WeatherService::sampleChanged, this, changed)
                      << connect(service, &WeatherService::detailsPinnedChanged, this,
                             &WeatherBadgeModel::detailsPinnedChanged);
    } else if (auto *state = qobject_cast<AppState *>(source)) {
        m_connections << connect(state, &AppState::nowChanged, this, changed)
                      << connect(state, &AppState::calendarChanged, this, changed);
    } else if (auto *texts = qobject_cast<Texts *>(source)) {
        m_connections << connect(texts, &Texts::languageChanged, this, changed);
    }
}

QString WeatherBadgeModel::LW(const QString &key, const QVariantList &arguments) const
{
    // Without texts the bare key is shown, and the arguments are dropped.
    return m_texts ? m_texts->LW(key, arguments) : key;
}

// The sources changed: listen to the current ones only. Kept apart from the rebuild, which the
// state's clock asks for at every tick.
void WeatherBadgeModel::rewatch()
{
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    watch(m_service);
    watch(m_state);
    watch(m_texts);
}

void WeatherBadgeModel::rebuild()
{
    View view;
    // Needs both service and state; lacking either, the default view stands and clears what was
    // shown before.
    const std::optional<WeatherReport> report
        = m_service && m_state ? m_service->shown(m_state->now(), m_state->calendar()) : std::nullopt;
    if (report) {
        const Calendar &calendar = m_state->calendar();
        const QDateTime now = m_state->now();
        // Unlike LW, this falls back to the German default when no texts are set, so labels and
        // the outlook stay readable.
        const TextLookup lookup = [texts = m_texts](const QString &key, const QString &germanDefault) {
            return texts ? texts->lookup(u"Weather"_s, key, {}, germanDefault) : germanDefault;
        };
        const WeatherCondition condition = report->condition();
        view.shown = true;
        view.condition = badgeConditionName(condition);
        view.isDay = report->isDay;
        view.temperature = WeatherText::degrees(report->temperature);
        view.label = WeatherConditions::label(condition, lookup);
        // Strictly greater: a report 2400 seconds old still counts as fresh, one of 2401 is stale.
        view.stale = report->fetchedAt.secsTo(now) > staleAfterSeconds;
        // Label and temperature must be filled in before this and the header, which are composed
        // from them.
        view.accessibleName = LW(u"weather.accessibility"_s, { view.label, view.temperature });
        view.header = view.temperature + u' ' + view.label;
        if (const auto &place = m_service->place())
            view.placeLine = place->isCurrentLocation() ? LW(u"weather.place.current"_s) : place->name;
        view.range = LW(u"weather.range"_s, { WeatherText::degrees(report->low), WeatherText::degrees(report->high) });
        view.outlook = report->outlook(now, calendar).text(calendar, lookup);
        for (const WeatherReport::Hour &hour : report->upcoming(now, 5)) {
            // Integer division keeps the hour: 14:30 is minute 870, and 870 / 60 gives "14".
            view.hours.append(QVariantMap {
                { u"hour"_s, badgeTwoDigits(calendar.minuteOfDay(hour.time) / 60) },
                { u"condition"_s, badgeConditionName(WeatherConditions::fromWmo(hour.code)) },
                { u"temperature"_s, WeatherText::degrees(hour.temperature) },
                { u"chance"_s,
                    // A report stored before chances were kept in range reads in range too.
                    hour.precipitationProbability
                        ? QString::number(std::clamp(*hour.precipitationProbability, 0, 100)) + u'%'
                        : u" "_s },
            });
        }
        if (view.stale) {
            // The fetch time is given as a time of day in the state's calendar: minute 65 becomes
            // "01:05".
            const int minute = calendar.minuteOfDay(report->fetchedAt);
            view.staleLine
                = LW(u"weather.stale"_s, { badgeTwoDigits(minute / 60) + u':' + badgeTwoDigits(minute % 60) });
        }
    }
    // Clock ticks often yield the same strings; stopping here spares the bindings, since one
    // signal serves all view properties and would re-evaluate them together.
    if (view == m_view)
        return;
    m_view = std::move(view);
    Q_EMIT viewChanged();
}

#include "moc_WeatherBadgeModel.cpp"
