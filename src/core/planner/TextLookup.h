#pragma once

// How the planner gets its few user-visible texts: the caller looks a key up in the string table
// "Core" of the current language and falls back to the German default when the table has no
// entry. The planner itself reads no tables, so a pass stays a pure function of its arguments.

#include <QString>

#include <functional>

using TextLookup = std::function<QString(const QString &key, const QString &germanDefault)>;

namespace CoreTexts {

// A lookup that always answers the German default: for tests, benchmarks and callers without
// string tables.
inline QString germanDefault(const QString &, const QString &germanDefault)
{
    return germanDefault;
}

} // namespace CoreTexts
