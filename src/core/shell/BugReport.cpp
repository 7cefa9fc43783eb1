#include "BugReport.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace BugReport {

QString summary(const Facts &facts)
{
    const QStringList lines {
        u"app: "_s + facts.appVersion + u" ("_s + facts.build + u')',
        u"system: "_s + facts.system,
        u"arch: "_s + facts.architecture,
        u"language: "_s + facts.language,
        u"calendar: "_s + facts.calendarAccess,
        u"reminders: "_s + facts.remindersAccess,
        u"accessibility: "_s + (facts.accessibility ? u"granted"_s : u"missing"_s),
        u"planItems: "_s + QString::number(facts.planItems),
        u"routines: "_s + QString::number(facts.routines),
    };
    return lines.join(u'\n');
}

} // namespace BugReport
