/*
 * Chooses the chip's content from place and sickness, and builds the capsule's sentence from a
 * since part and a work part, both looked up in the same texts.
 */
#include "checkin/HealthChip.h"

#include "checkin/HealthQuestions.h"
#include "model/DayKey.h"
#include "review/DayName.h"

using namespace Qt::StringLiterals;

namespace HealthChip {

Content content(Style style, const HealthState &state)
{
    const bool sick = state.status.isSick();
    switch (style) {
    case Style::Header:
        return sick ? Content::Capsule : Content::ReportButton;
    case Style::Icon:
        return sick ? Content::Nothing : Content::ReportIcon;
    case Style::Card:
        return sick ? Content::Capsule : Content::Nothing;
    }
    return Content::Nothing;
}

namespace {

QString sinceText(const HealthState &state, const QString &today, const Calendar &calendar, const UiTexts &texts)
{
    const HealthStatus &status = state.status;
    // The date check comes before dayName, so a day that does not parse falls through to the text
    // for today, as does a state that is not sick.
    if (status.isSick() && status.since != today && DayKey::date(status.since, calendar)) {
        QString name = Review::dayName(status.since, true, calendar, texts.locale);
        // Abbreviations such as "Mo." read oddly inside the chip's sentence.
        qsizetype first = 0;
        qsizetype last = name.size();
        // Trims full stops at both ends and keeps inner ones: "Mo." goes from length 3 to 2 and
        // gives "Mo". The bounds check lets a name of nothing but stops end up empty.
        while (first < last && name.at(first) == u'.')
            ++first;
        while (last > first && name.at(last - 1) == u'.')
            --last;
        return name.sliced(first, last - first);
    }
    return texts.text(u"health.since.today"_s);
}

} // namespace

QString text(const HealthState &state, const QString &today, const Calendar &calendar, const UiTexts &texts)
{
    const QString mode
        = texts.text(HealthQuestions::workAllowed(state) ? u"health.chip.reduced"_s : u"health.chip.off"_s);
    return texts.text(u"health.chip"_s, { sinceText(state, today, calendar, texts), mode });
}

} // namespace HealthChip
