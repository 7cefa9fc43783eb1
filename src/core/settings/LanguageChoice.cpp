/*
 * Converts between stored codes and the setting; anything but "de" and "en" falls back to the
 * system's language.
 */
#include "settings/LanguageChoice.h"

using namespace Qt::StringLiterals;

namespace LanguageChoice {

QString fromPreferredLanguages(const QStringList &codes)
{
    if (codes.isEmpty())
        return u"system"_s;
    // "de_AT" passes the hyphen cut whole and loses "_AT" at the underscore.
    const QString language = codes.first().section(u'-', 0, 0).section(u'_', 0, 0).toLower();
    return language == u"de"_s || language == u"en"_s ? language : u"system"_s;
}

QStringList preferredLanguages(const QString &setting)
{
    if (setting == u"de"_s || setting == u"en"_s)
        return { setting };
    return {};
}

} // namespace LanguageChoice
