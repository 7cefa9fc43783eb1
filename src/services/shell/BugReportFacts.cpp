/*
 * Merges what the caller knows with what Qt reports about the system, processor and language into
 * the facts of one bug report.
 */
#include "BugReportFacts.h"

#include <QLocale>
#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace BugReportFacts {

BugReport::Facts collect(const Known &known)
{
    const auto orUnknown = [](const QString &text) { return text.isEmpty() ? u"?"_s : text; };
    BugReport::Facts facts;
    facts.appVersion = orUnknown(known.appVersion);
    facts.build = orUnknown(known.build);
    facts.system = QSysInfo::prettyProductName();
    facts.architecture = QSysInfo::currentCpuArchitecture();
    // value(0) gives an empty string for an empty list, which then becomes the question mark;
    // first() would need a list with entries.
    facts.language = orUnknown(QLocale::system().uiLanguages().value(0));
    facts.calendarAccess = known.calendarAccess;
    facts.remindersAccess = known.remindersAccess;
    facts.accessibility = known.accessibility;
    facts.planItems = known.planItems;
    facts.routines = known.routines;
    return facts;
}

} // namespace BugReportFacts
