/*
 * Turns goals and praises into display text. Each function picks a text key by the state of its
 * argument, puts the values into the argument list, and leaves the wording to the UiTexts it is
 * handed. Nothing is kept between calls.
 */
#include "weekly/GoalText.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace GoalText {

QString due(const Goal &goal, const UiTexts &texts, const Calendar &calendar)
{
    if (!goal.deadline)
        return texts.text(u"goal.ongoing"_s);
    // The pattern fixes the order of day and month; the month's name comes from the locale that
    // formats it.
    const QString pattern = texts.locale.language() == QLocale::German ? u"d. MMMM yyyy"_s : u"MMMM d, yyyy"_s;
    return texts.text(u"goal.due"_s, { texts.locale.toString(calendar.date(*goal.deadline), pattern) });
}

QString help(const Goal *goal, const UiTexts &texts)
{
    if (!goal)
        return {};
    const QString line = texts.text(u"goal.for"_s, { goal->title, goal->percent });
    return goal->why.isEmpty() ? line : line + u'\n' + goal->why;
}

} // namespace GoalText

namespace PraiseText {

QString line(const Praise &praise, const UiTexts &texts)
{
    const auto hours = [&texts](int minutes) {
        // Dividing by 6 gives tenths of an hour, which are rounded and scaled back: 200 minutes
        // become 33.3, then 33, then 3.3 hours. A whole value such as 180 minutes is written as 3,
        // without a fraction.
        const double value = std::round(minutes / 6.0) / 10.0;
        // A copy, so that leaving out the group separators does not change the locale of the
        // texts.
        QLocale plain = texts.locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(value, 'f', value == std::floor(value) ? 0 : 1);
    };
    switch (praise.kind) {
    case Praise::Kind::GoalReached:
        return texts.text(u"praise.goalReached"_s, { praise.goalTitle });
    case Praise::Kind::GoalSteps:
        return texts.text(u"praise.goalSteps"_s, { praise.goalTitle, praise.number });
    case Praise::Kind::SportWeek:
        return texts.text(u"praise.sportWeek"_s, { praise.number });
    case Praise::Kind::ReadingWeek:
        return texts.text(u"praise.readingWeek"_s, { hours(praise.number) });
    case Praise::Kind::FamilyMore:
        return texts.text(u"praise.familyMore"_s, { hours(praise.number) });
    }
    return {};
}

} // namespace PraiseText
