/*
 * Keeps a copy of the state's document, time and calendar and has the subclass recompute from it.
 * Notify signals of the state and language changes go through scheduleRefresh(), which queues one
 * refresh() per burst, while a new state or text source refreshes at once. Between classBegin()
 * and componentComplete() neither path recomputes, so a view can set its properties first. A model
 * made without these two calls counts as complete from the start.
 */
#include "kit/DaySurfaceModel.h"

#include "Clock.h"
#include "kit/Texts.h"
#include "kit/TimeText.h"

#include <QMetaProperty>
#include <QTimeZone>

#include <cmath>

DaySurfaceModel::DaySurfaceModel(QObject *parent)
    : QObject(parent)
    , m_calendar(QTimeZone::systemTimeZone())
{ }

void DaySurfaceModel::setTexts(Texts *texts)
{
    if (m_texts == texts)
        return;
    if (m_texts)
        disconnect(m_texts, nullptr, this, nullptr);
    m_texts = texts;
    if (m_texts)
        connect(m_texts, &Texts::languageChanged, this, &DaySurfaceModel::scheduleRefresh);
    Q_EMIT textSourceChanged();
    if (m_complete)
        refresh();
}

void DaySurfaceModel::setState(AppState *state)
{
    if (m_state == state)
        return;
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_state = state;
    connectState();
    Q_EMIT stateChanged();
    if (m_complete)
        refresh();
}

// Every observable property of the state may feed a surface; listening to all of them keeps the
// models right whatever a surface reads, and the coalescing keeps it to one pass per burst.
void DaySurfaceModel::connectState()
{
    if (!m_state)
        return;
    const QMetaObject *meta = m_state->metaObject();
    // The slot is found by its written signature, so renaming onSourceChanged() means changing
    // this text too.
    const QMetaMethod slot = staticMetaObject.method(staticMetaObject.indexOfSlot("onSourceChanged()"));
    // Starts after QObject's own properties. A signal shared by several properties is connected
    // once for each, and m_pending absorbs the repeats.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal())
            m_connections.append(connect(m_state, property.notifySignal(), this, slot));
    }
}

void DaySurfaceModel::onSourceChanged()
{
    scheduleRefresh();
}

void DaySurfaceModel::scheduleRefresh()
{
    if (m_pending || !m_complete)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &DaySurfaceModel::refresh, Qt::QueuedConnection);
}

void DaySurfaceModel::refresh()
{
    // Cleared before recompute(), so a change signalled during the computation queues another
    // pass.
    m_pending = false;
    if (m_state) {
        m_document = m_state->snapshot();
        m_now = m_state->now();
        m_calendar = m_state->calendar();
    } else {
        // The calendar is left as it was: the system time zone's, or that of the last state.
        m_document = StoredState {};
        m_now = QDateTime::currentDateTimeUtc();
    }
    recompute();
}

void DaySurfaceModel::classBegin()
{
    m_complete = false;
}

void DaySurfaceModel::componentComplete()
{
    m_complete = true;
    refresh();
}

// Without texts (a view that gave none) a text shows its key, as a missing entry does.
QString DaySurfaceModel::L(const QString &key, const QVariantList &arguments) const
{
    return m_texts ? m_texts->L(key, arguments) : key;
}

QLocale DaySurfaceModel::locale() const
{
    return m_texts ? m_texts->locale() : QLocale(QLocale::German, QLocale::Germany);
}

QString DaySurfaceModel::language() const
{
    return m_texts ? m_texts->effectiveLanguage() : QString();
}

UiTexts DaySurfaceModel::uiTexts() const
{
    UiTexts texts;
    // The lambda holds its own guarded pointer, not the model, so it may outlive both the model
    // and the texts and then answers with the key.
    texts.lookup = [source = m_texts](const QString &key, const QVariantList &arguments) {
        return source ? source->L(key, arguments) : key;
    };
    texts.locale = locale();
    return texts;
}

QDateTime DaySurfaceModel::wallNow() const
{
    // Reads the clock anew, whereas now() stays at the time of the last refresh.
    return m_state ? m_state->clock().now() : QDateTime::currentDateTimeUtc();
}

QString DaySurfaceModel::hhmm(const QDateTime &instant) const
{
    return TimeText::clock(m_calendar.minuteOfDay(instant));
}

namespace DayFormat {

QString hoursAndMinutes(double seconds)
{
    // 3599 seconds are 59.98 minutes, rounded to 60 and shown as "1:00"; NaN and infinity count as
    // 0.
    const double minutes = std::isfinite(seconds) ? std::round(seconds / 60.0) : 0.0;
    const qint64 m = minutes < 0 ? 0 : qint64(minutes);
    return QStringLiteral("%1:%2").arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
}

QString decimalHours(double seconds, const QLocale &locale)
{
    // Rounds to tenths of an hour first: 7100 seconds give 19.7, then 20 tenths, and show as "2",
    // while 5400 give 1.5.
    const double hours = std::round(seconds / 360.0) / 10.0;
    if (!std::isfinite(hours))
        return QStringLiteral("0");
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return hours == std::floor(hours) ? plain.toString(qint64(hours)) : plain.toString(hours, 'f', 1);
}

} // namespace DayFormat

#include "moc_DaySurfaceModel.cpp"
