/*
 * Checks how BugReportFacts::collect joins what the caller passes in with what it asks the
 * machine, and what stands in the report for facts the caller left out.
 */
#include "shell/BugReportFacts.h"

#include <QSysInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_bugreportfacts {

class TestBugReportFacts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldNameTheRealSystemAndArchitecture()
    {
        // given what the program knows
        BugReportFacts::Known known;
        // The access to reminders is left unset here; it has to come out as "unknown" below.
        known.appVersion = u"1.4"_s;
        known.build = u"27"_s;
        known.calendarAccess = u"full"_s;
        known.planItems = 12;
        // when
        const BugReport::Facts facts = BugReportFacts::collect(known);
        // then the machine's own answers are used, not a fixed one
        QCOMPARE(facts.system, QSysInfo::prettyProductName());
        // This is the processor the program runs on, which can differ from the one it was built
        // for.
        QCOMPARE(facts.architecture, QSysInfo::currentCpuArchitecture());
        QVERIFY(!facts.architecture.isEmpty());
        QVERIFY(!facts.language.isEmpty());
        QCOMPARE(facts.appVersion, u"1.4"_s);
        QCOMPARE(facts.calendarAccess, u"full"_s);
        QCOMPARE(facts.remindersAccess, u"unknown"_s);
        QCOMPARE(facts.planItems, 12);
        // The line breaks on both sides demand a whole line of its own, such as "arch: x86_64".
        QVERIFY(BugReport::summary(facts).contains(u"\narch: "_s + QSysInfo::currentCpuArchitecture() + u'\n'));
    }

    void shouldMarkMissingVersionsWithAQuestionMark()
    {
        const BugReport::Facts facts = BugReportFacts::collect({});
        QCOMPARE(facts.appVersion, u"?"_s);
        QCOMPARE(facts.build, u"?"_s);
    }
};

} // namespace tst_bugreportfacts

QTEST_GUILESS_MAIN(tst_bugreportfacts::TestBugReportFacts)
#include "tst_bugreportfacts.moc"
