#pragma once

// Decides whether two block titles name the same thing: the same meeting arriving from two
// calendars as "Team-Meeting" and "team meeting", or a routine "Sport" already covered by a
// calendar's "Gym". Pure functions, no locale.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace TitleMatcher {

// Activity words that relate a routine to an event. `words` relate whenever they occur in the
// event's title, `whole` only when they are its entire title ("training" alone is a workout,
// "Training mit Team" may be anything).
struct SynonymGroup
{
    QSet<QString> words;
    QSet<QString> whole;
};
const QList<SynonymGroup> &synonymGroups();

// The title folded (case, diacritics, width) and split into runs of letters and digits.
QStringList words(QStringView title);
// The words joined by single blanks: the form titles are compared in.
QString normalForm(QStringView title);

// Symmetric: equal normal forms of at least two characters, or the shorter one (at least three
// characters) found as whole adjacent words inside the longer one.
bool match(QStringView a, QStringView b);

// Whether a routine and an event name the same kind of activity by the synonym table. Not
// symmetric: the first title is always the routine's, the second the event's.
bool synonymous(QStringView routineTitle, QStringView eventTitle);

// The same two on titles already split by `words`, for a caller that compares one title with
// many: splitting is what costs.
bool matchWords(const QStringList &a, const QStringList &b);
bool synonymousWords(const QStringList &routineWords, const QStringList &eventWords);

} // namespace TitleMatcher
