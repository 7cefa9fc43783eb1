/*
 * Turns the pill's current content into the strings its row binds to, and turns taps back into the
 * engine's actions. The content is an optional variant: the getters branch on the alternative it
 * holds and return empty text where that alternative has nothing to say. Nothing is cached, so
 * contentChanged alone refreshes the whole row. The controller sets actions and content
 * separately, while the unfolded state has its own signal.
 */
#include "StatusPillModel.h"

#include "kit/Texts.h"
#include "screens/EngineTime.h"
#include "support/Json.h"

using namespace Qt::StringLiterals;

namespace {

QDateTime endOf(const PlanItem &item)
{
    // The duration is in seconds and may have a fraction: 1500.5 becomes 1500500 ms, and anything
    // below a millisecond is cut off.
    return item.start.addMSecs(qint64(item.duration * 1000));
}

} // namespace

StatusPillModel::StatusPillModel(
    const Texts &texts, std::function<QTimeZone()> timeZone, DetailCardModel &card, QObject *parent)
    : QObject(parent)
    , m_texts(texts)
    , m_timeZone(std::move(timeZone))
    , m_card(card)
{
    // The content stays equal when the language changes, so setContent() would not notify; this
    // makes the views read their texts again.
    connect(&texts, &Texts::languageChanged, this, &StatusPillModel::contentChanged);
}

void StatusPillModel::setContent(const std::optional<StatusPillContent> &content)
{
    if (m_content == content)
        return;
    m_content = content;
    Q_EMIT contentChanged();
}

void StatusPillModel::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    Q_EMIT expandedChanged();
}

const BannerInfo *StatusPillModel::banner() const
{
    // The returned pointer is only good until the next setContent(), which replaces the content it
    // was taken from.
    const auto *upcoming = contentAs<StatusPillContent::Upcoming>(m_content);
    return upcoming ? &upcoming->banner : nullptr;
}

QString StatusPillModel::time(const QDateTime &instant) const
{
    // The zone is asked for on each call, so a changed one counts from the next read; without a
    // function times are in UTC.
    return engineTime(instant, m_texts.locale(), m_timeZone ? m_timeZone() : QTimeZone::utc());
}

QString StatusPillModel::kind() const
{
    if (!m_content)
        return {};
    // The position in this list must match the order of the variant's alternatives, as must the
    // symbols below. An alternative added without an entry here makes at() throw.
    static const std::array<QString, 4> kinds { u"upcoming"_s, u"hardMode"_s, u"feierabend"_s, u"pause"_s };
    return kinds.at(m_content->value.index());
}

QString StatusPillModel::symbol() const
{
    if (!m_content)
        return {};
    static const std::array<QString, 4> symbols { u"clock"_s, u"lock.fill"_s, u"moon.stars.fill"_s, u"figure.walk"_s };
    return symbols.at(m_content->value.index());
}

QString StatusPillModel::category() const
{
    if (const BannerInfo *info = banner())
        return Json::rawValue(info->item.category);
    if (const auto *mode = contentAs<StatusPillContent::HardMode>(m_content))
        return Json::rawValue(mode->item.category);
    return {};
}

QString StatusPillModel::eyebrow() const
{
    if (const BannerInfo *info = banner()) {
        // Two minutes or more are counted; 1, 0 or less all read as "soon".
        if (info->minutes > 1)
            return m_texts.LE(u"engines.banner.minutes %lld"_s, { info->minutes });
        return m_texts.LE(u"engines.banner.soon"_s);
    }
    if (const auto *mode = contentAs<StatusPillContent::HardMode>(m_content))
        return m_texts.LE(u"engines.pill.hardMode %@"_s, { time(endOf(mode->item)) });
    if (contentAs<StatusPillContent::Feierabend>(m_content))
        return m_texts.LE(u"engines.pill.feierabend"_s);
    if (const auto *pause = contentAs<StatusPillContent::Pause>(m_content))
        return m_texts.LE(u"engines.pill.pause %@"_s, { time(pause->until) });
    return {};
}

QString StatusPillModel::title() const
{
    if (const BannerInfo *info = banner())
        return info->item.title;
    if (const auto *mode = contentAs<StatusPillContent::HardMode>(m_content))
        return mode->item.title;
    return {};
}

QString StatusPillModel::sub() const
{
    if (const BannerInfo *info = banner()) {
        // A first step takes the place of the times. Without one, a block starting at 9:00 with a
        // duration of 5400 seconds shows 9:00 to 10:30, in the locale's format.
        if (info->item.firstStep)
            return *info->item.firstStep;
        return time(info->item.start) + u'\u2013' + time(endOf(info->item));
    }
    if (contentAs<StatusPillContent::Pause>(m_content))
        return m_texts.LE(u"engines.pill.pauseHint"_s);
    return {};
}

QString StatusPillModel::button() const
{
    if (contentAs<StatusPillContent::HardMode>(m_content))
        return m_texts.LE(u"engines.away"_s);
    if (const auto *lock = contentAs<StatusPillContent::Feierabend>(m_content)) {
        // With no jokers left only the label changes: pressButton() calls openJoker either way.
        if (lock->jokersRemaining >= 1)
            return m_texts.LE(u"engines.pill.jokers %lld"_s, { lock->jokersRemaining });
        return m_texts.LE(u"engines.pill.emergency"_s);
    }
    return {};
}

QString StatusPillModel::itemID() const
{
    const BannerInfo *info = banner();
    return info ? info->item.id : QString();
}

void StatusPillModel::tap()
{
    // The controller puts its own dismissBanner here, which folds the pill before the engine hears
    // of it.
    if (banner() && m_actions.dismissBanner)
        m_actions.dismissBanner();
}

void StatusPillModel::pressButton()
{
    if (contentAs<StatusPillContent::HardMode>(m_content) && m_actions.imAway)
        m_actions.imAway();
    else if (contentAs<StatusPillContent::Feierabend>(m_content) && m_actions.openJoker)
        m_actions.openJoker();
}

void StatusPillModel::dragEntered()
{
    if (banner() && onDragEnter)
        onDragEnter();
}

#include "moc_StatusPillModel.cpp"
