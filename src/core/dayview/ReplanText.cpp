/*
 * Builds the sentence from up to three parts, in the fixed order resolved, placed, deferred; a
 * count of zero leaves its part out.
 */
#include "dayview/ReplanText.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace ReplanText {

QString text(const ReplanReport &report, const UiTexts &texts)
{
    QStringList parts;
    if (report.resolved == 1)
        parts.append(texts.text(u"replan.resolved.one"_s));
    else if (report.resolved >= 2)
        parts.append(texts.text(u"replan.resolved.many"_s, { report.resolved }));
    if (report.placed >= 1)
        parts.append(texts.text(u"replan.placed"_s, { report.placed }));
    if (report.deferred == 1)
        parts.append(texts.text(u"replan.deferred.one"_s));
    else if (report.deferred >= 2)
        parts.append(texts.text(u"replan.deferred.many"_s, { report.deferred }));
    // Reached when no count was positive, so the caller still gets a text instead of an empty
    // string.
    if (parts.isEmpty())
        return texts.text(u"replan.reordered"_s);
    return parts.join(u", "_s);
}

} // namespace ReplanText
