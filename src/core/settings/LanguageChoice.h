#pragma once

// The interface language chosen in the settings outlives the running program as the user
// default "AppleLanguages": a list of one language code, or no entry for the system's language.
// The next start reads it before the first text is drawn.

#include <QString>
#include <QStringList>

namespace LanguageChoice {

// "de" or "en" from the first code of the stored list ("en", "en-GB", "de_AT"); "system" for an
// empty list or a language the program has no texts for.
QString fromPreferredLanguages(const QStringList &codes);

// What to store for a language setting ("system", "de", "en"): the one code, or nothing, which
// means the entry is removed.
QStringList preferredLanguages(const QString &setting);

} // namespace LanguageChoice
