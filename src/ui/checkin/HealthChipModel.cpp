/*
 * Maps the chip's style and the stored health state to what the chip shows, passing both enums out
 * as names. A new style schedules a refresh, and `recompute` signals only when content or text
 * differ.
 */
#include "checkin/HealthChipModel.h"

#include "model/DayKey.h"

using namespace Qt::StringLiterals;

namespace {

// Both tables are indexed by enum value, so their order must follow `HealthChip::Style` and
// `HealthChip::Content`.
constexpr std::array styleNames { "header"_L1, "icon"_L1, "card"_L1 };
constexpr std::array contentNames { "nothing"_L1, "reportButton"_L1, "reportIcon"_L1, "capsule"_L1 };

} // namespace

HealthChipModel::HealthChipModel(QObject *parent)
    : DaySurfaceModel(parent)
{ }

QString HealthChipModel::style() const
{
    return styleNames.at(std::size_t(m_style));
}

void HealthChipModel::setStyle(const QString &style)
{
    // An unknown name keeps the current style. A known one becomes its position, so "icon" gives
    // 1.
    const auto found = std::find(styleNames.cbegin(), styleNames.cend(), style);
    if (found == styleNames.cend())
        return;
    const auto parsed = HealthChip::Style(found - styleNames.cbegin());
    if (parsed == m_style)
        return;
    m_style = parsed;
    Q_EMIT styleChanged();
    scheduleRefresh();
}

QString HealthChipModel::content() const
{
    return contentNames.at(std::size_t(m_content));
}

void HealthChipModel::recompute()
{
    const HealthState &health = document().health;
    const HealthChip::Content content = HealthChip::content(m_style, health);
    // Only the capsule carries text; the empty string elsewhere keeps a new day from signalling a
    // change.
    const QString text = content == HealthChip::Content::Capsule
        ? HealthChip::text(health, DayKey::string(now(), calendar()), calendar(), uiTexts())
        : QString();
    if (content == m_content && text == m_text)
        return;
    m_content = content;
    m_text = text;
    Q_EMIT shownChanged();
}

#include "moc_HealthChipModel.cpp"
