/*
 * Puts a catalogue of coding tools between fixed identifiers and drops repeats; the list for the
 * built-in catalogue is built once and kept.
 */
#include "onboarding/BlockedAppSuggestions.h"

#include "transitions/CodingTools.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace BlockedAppSuggestions {

QStringList around(const QStringList &codingToolIDs)
{
    const QStringList candidates = QStringList { u"com.openai.chat"_s } + codingToolIDs
        + QStringList { u"com.tinyspeck.slackmacgap"_s, u"com.microsoft.teams2"_s };
    QStringList ids;
    // The set answers the duplicate test; the list keeps the order, which a QSet does not.
    QSet<QString> seen;
    for (const QString &id : candidates) {
        if (seen.contains(id))
            continue;
        seen.insert(id);
        ids.append(id);
    }
    return ids;
}

const QStringList &all()
{
    static const QStringList ids = around(CodingTools::allBundleIDs());
    return ids;
}

} // namespace BlockedAppSuggestions
