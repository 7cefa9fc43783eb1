/*
 * Compares titles as lists of folded words, so case and punctuation play no part. match() joins
 * the words with single spaces and compares the resulting texts, while synonymous() looks the
 * single words up in a fixed table of groups. Both take their words from words(), so they split a
 * title the same way.
 */
#include "planner/TitleMatcher.h"

#include "support/Text.h"

#include <QSet>

#include <array>

using namespace Qt::StringLiterals;

namespace TitleMatcher {

namespace {

struct SynonymGroup
{
    // Relate the group to an event whenever they occur in its title…
    QSet<QString> words;
    // …or only when they are the event's entire title.
    QSet<QString> whole;
};

const std::array<SynonymGroup, 3> &synonymGroups()
{
    // Entries are compared with the output of words(), so each must be a single word in its folded
    // form.
    static const std::array<SynonymGroup, 3> groups { {
        { { u"sport"_s, u"gym"_s, u"workout"_s, u"fitness"_s }, { u"training"_s } },
        { { u"mittagessen"_s, u"mittag"_s, u"lunch"_s, u"powernap"_s }, {} },
        { { u"spaziergang"_s }, { u"walk"_s } },
    } };
    return groups;
}

QString normalForm(QStringView title)
{
    return words(title).join(u' ');
}

} // namespace

QStringList words(QStringView title)
{
    return Text::words(Text::fold(title));
}

bool match(QStringView a, QStringView b)
{
    const QString first = normalForm(a);
    const QString second = normalForm(b);
    const qsizetype firstCount = Text::graphemeCount(first);
    const qsizetype secondCount = Text::graphemeCount(second);
    if (firstCount < 2 || secondCount < 2)
        return false;
    if (first == second)
        return true;
    const bool secondShorter = secondCount < firstCount;
    const QString &shorter = secondShorter ? second : first;
    const QString &longer = secondShorter ? first : second;
    // Two characters are enough for equality but not for containment: "HR" matches "hr", yet not
    // "HR Meeting".
    if (std::min(firstCount, secondCount) < 3)
        return false;
    // Whole words only: "yoga" is not found in "yogakurs".
    return (u' ' + longer + u' ').contains(u' ' + shorter + u' ');
}

bool synonymous(QStringView routineTitle, QStringView eventTitle)
{
    const QStringList routineWordList = words(routineTitle);
    const QSet<QString> routineWords(routineWordList.cbegin(), routineWordList.cend());
    const QStringList eventWords = words(eventTitle);
    for (const SynonymGroup &group : synonymGroups()) {
        // The size check also guards front() against a title without words. An event "Training"
        // relates to the sport group, "Training Vertrieb" does not.
        bool applies = eventWords.size() == 1 && group.whole.contains(eventWords.front());
        for (const QString &word : eventWords)
            applies = applies || group.words.contains(word);
        if (!applies)
            continue;
        // On the routine's side both sets count anywhere in the title, so a routine "Training
        // Beine" goes with an event "Gym".
        for (const QString &word : routineWords) {
            if (group.words.contains(word) || group.whole.contains(word))
                return true;
        }
    }
    return false;
}

} // namespace TitleMatcher
