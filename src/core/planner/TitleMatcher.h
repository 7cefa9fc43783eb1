#pragma once

// Whether two block titles name the same block: the same meeting reported by two calendars as
// "Team-Meeting" and "team meeting", or a routine "Sport" and a calendar entry "Gym".

#include <QStringList>
#include <QStringView>

namespace TitleMatcher {

// The title's words, folded (case, diacritics, width) and split into runs of letters and digits.
QStringList words(QStringView title);

// Symmetric: the normal forms are equal, or the shorter one (three characters or more) occurs as
// whole adjacent words inside the longer one. Forms under two characters match nothing.
bool match(QStringView a, QStringView b);

// Whether a routine and a fixed event name the same kind of activity by the built-in table of
// activity words. Not symmetric: the routine's title comes first.
bool synonymous(QStringView routineTitle, QStringView eventTitle);

} // namespace TitleMatcher
