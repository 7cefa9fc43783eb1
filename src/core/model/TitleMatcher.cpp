/*
 * Titles are folded and split into words first, and both questions are then answered on the word
 * lists: matching compares the joined forms, the synonym check looks single words up in a small
 * fixed table. The overloads taking whole titles only split and pass on, so both routes give the
 * same answer.
 */
#include "TitleMatcher.h"

#include "support/Text.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace TitleMatcher {

// Entries are looked up by exact equality with words that `words` has folded, so each must be one
// word in its folded form.
const QList<SynonymGroup> &synonymGroups()
{
    static const QList<SynonymGroup> groups {
        { { u"sport"_s, u"gym"_s, u"workout"_s, u"fitness"_s }, { u"training"_s } },
        { { u"mittagessen"_s, u"mittag"_s, u"lunch"_s, u"powernap"_s }, {} },
        { { u"spaziergang"_s }, { u"walk"_s } },
    };
    return groups;
}

QStringList words(QStringView title)
{
    return Text::words(Text::fold(title));
}

QString normalForm(QStringView title)
{
    return words(title).join(u' ');
}

bool match(QStringView a, QStringView b)
{
    return matchWords(words(a), words(b));
}

bool matchWords(const QStringList &a, const QStringList &b)
{
    const QString formA = a.join(u' ');
    const QString formB = b.join(u' ');
    const qsizetype lengthA = Text::graphemeCount(formA);
    const qsizetype lengthB = Text::graphemeCount(formB);
    if (lengthA < 2 || lengthB < 2)
        return false;
    if (formA == formB)
        return true;
    const bool bIsShorter = lengthB < lengthA;
    const QString &shorter = bIsShorter ? formB : formA;
    const QString &longer = bIsShorter ? formA : formB;
    // Two characters match only an equal form: "tv" matches "TV", but not "TV Abend".
    if (std::min(lengthA, lengthB) < 3)
        return false;
    // Blanks around both forms make the containment a whole-word one: "yoga" is not in "yogakurs".
    return (u' ' + longer + u' ').contains(u' ' + shorter + u' ');
}

bool synonymous(QStringView routineTitle, QStringView eventTitle)
{
    return synonymousWords(words(routineTitle), words(eventTitle));
}

bool synonymousWords(const QStringList &routineWordList, const QStringList &eventWords)
{
    const QSet<QString> routineWords(routineWordList.begin(), routineWordList.end());

    for (const SynonymGroup &group : synonymGroups()) {
        const bool applies = std::any_of(eventWords.begin(), eventWords.end(), [&](const QString &w) {
            return group.words.contains(w);
        }) || (eventWords.size() == 1 && group.whole.contains(eventWords.first()));
        if (!applies)
            continue;
        // The routine side accepts either set in a title of any length. A routine "Training mit
        // Team" is related to an event "Gym", while an event "Training mit Team" is not related to
        // a routine "Sport".
        if (routineWords.intersects(group.words) || routineWords.intersects(group.whole))
            return true;
    }
    return false;
}

} // namespace TitleMatcher
