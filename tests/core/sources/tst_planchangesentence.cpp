// A plan change read back for people: its detail as a typed value and the sentence of what it did.

#include "RecordMetaTypes.h"
#include "sources/PlanChangeSentence.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_planchangesentence {

namespace {

// Echoes the key and its arguments, so the test sees which text was chosen with what.
QString echo(const QString &key, const QVariantList &arguments)
{
    QStringList parts { key };
    for (const QVariant &argument : arguments)
        parts.append(argument.toString());
    return parts.join(u'|');
}

// Builds an expected value from its three parts. Words and times go into the texts and counts into
// the numbers, so a kind that uses one list leaves the other empty, and a stray entry in either
// would fail the comparison.
PlanChangeDetail detail(PlanChangeDetail::Kind kind, QStringList texts, QList<qint64> numbers = {})
{
    return { kind, std::move(texts), std::move(numbers) };
}

} // namespace

// The first test covers the reading of the detail alone, the second the texts made from it. When
// both fail for the same kind, look at the reading first, since the wording depends on it.
class TestPlanChangeSentence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Unknown keeps the raw text as its single entry, so that the sentence can still show it.
    void shouldReadTheDetailByKind_data()
    {
        using K = PlanChangeDetail::Kind;
        QTest::addColumn<PlanChange::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<PlanChangeDetail>("expected");
        // The name is what stands before the colon. The second appleCalendar piece has another id
        // but the same name, so it adds nothing.
        QTest::newRow("merged sources, first seen first")
            << PlanChange::Kind::Merged << u"appleCalendar:a1+appleCalendar:b2+yarvo:7"_s
            << detail(K::Sources, { u"appleCalendar"_s, u"yarvo"_s });
        QTest::newRow("merged without a colon")
            << PlanChange::Kind::Merged << u"manual"_s << detail(K::Sources, { u"manual"_s });
        QTest::newRow("merged of only separators")
            << PlanChange::Kind::Merged << u"+:+::"_s << detail(K::Unknown, { u"+:+::"_s });
        // The expected list holds one empty string and is not itself empty: an added item has a
        // time entry even when its text is missing.
        QTest::newRow("added, unchecked") << PlanChange::Kind::Added << QString() << detail(K::Time, { QString() });
        QTest::newRow("moved") << PlanChange::Kind::Moved << u"09:00>09:30"_s
                               << detail(K::Move, { u"09:00"_s, u"09:30"_s });
        // A third part is accepted when it is a known cause, and is kept as the third text after
        // the two times. The next row has a time in that place, which is no cause, so the whole
        // text becomes Unknown and the first two times are not used either.
        QTest::newRow("moved, with the cause the planner recorded")
            << PlanChange::Kind::Moved << u"06:30>06:40>routine"_s
            << detail(K::Move, { u"06:30"_s, u"06:40"_s, u"routine"_s });
        QTest::newRow("moved three ways")
            << PlanChange::Kind::Moved << u"09:00>09:30>10:00"_s << detail(K::Unknown, { u"09:00>09:30>10:00"_s });
        // The numbers keep their order in the text: 45, then x is passed over, then 15. One
        // readable piece is enough for chunks; with none, as in the row below, the result is
        // Unknown.
        QTest::newRow("split, unreadable pieces skipped")
            << PlanChange::Kind::Split << u"45+x+15"_s << detail(K::Chunks, {}, { 45, 15 });
        QTest::newRow("split of nothing readable")
            << PlanChange::Kind::Split << u"a+b"_s << detail(K::Unknown, { u"a+b"_s });
        // The doubled blank and the one at the end do not disturb the reading of the number 3.
        QTest::newRow("to tomorrow") << PlanChange::Kind::ToTomorrow << u"postpone  3 "_s
                                     << detail(K::Postpone, {}, { 3 });
        QTest::newRow("to tomorrow without a number")
            << PlanChange::Kind::ToTomorrow << u"postpone three"_s << detail(K::Unknown, { u"postpone three"_s });
        // Sick carries no texts or numbers, as the kind alone says it. The comparison is case
        // sensitive, so the next row ends up as a time.
        QTest::newRow("removed when sick") << PlanChange::Kind::Removed << u"sick"_s << detail(K::Sick, {});
        QTest::newRow("removed, Sick is a time")
            << PlanChange::Kind::Removed << u"Sick"_s << detail(K::Time, { u"Sick"_s });
    }
    void shouldReadTheDetailByKind()
    {
        QFETCH(PlanChange::Kind, kind);
        QFETCH(QString, text);
        QFETCH(PlanChangeDetail, expected);
        QCOMPARE(PlanChangeDetail::parse(kind, text), expected);
    }

    // The expected lists are in the order tag, what, why, state, and the test builds its actual
    // list in the same order. A bar separates a key from its arguments, so a key without a bar was
    // called with none.
    void shouldTellTheChangeInFourTexts_data()
    {
        QTest::addColumn<PlanChange::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("texts"); // tag, what, why, state
        const QString quoted = u"log.quote|Bericht"_s;
        // The source names come from the same echo function, which returns the key it was asked
        // for: source.appleCalendar for the known source. calendarX has no such key and stays as
        // written. The third piece repeats the first, so two names are left, and English joins two
        // with "and" and no comma.
        QTest::newRow("merged, sources by their names, others as they are")
            << PlanChange::Kind::Merged << u"appleCalendar:1+calendarX:2+appleCalendar:3"_s
            << QStringList { u"log.tag.merged"_s,
                   u"log.merged.what|"_s + quoted + u"|source.appleCalendar and calendarX"_s, u"log.merged.why"_s,
                   u"log.state.merged"_s };
        QTest::newRow("added, also without a time")
            << PlanChange::Kind::Added << QString()
            << QStringList { u"log.tag.added"_s, u"log.added.what|"_s + quoted + u"|"_s, u"log.added.why"_s,
                   u"log.state.done"_s };
        QTest::newRow("moved") << PlanChange::Kind::Moved << u"09:00>10:15"_s
                               << QStringList { u"log.tag.moved"_s, u"log.moved.what|"_s + quoted + u"|09:00|10:15"_s,
                                      u"log.moved.why"_s, u"log.state.done"_s };
        // The cause changes only the why, by a suffix to its key. The what still has just the two
        // times, so "fixed" must not turn up there as a third argument.
        QTest::newRow("moved for a fixed event")
            << PlanChange::Kind::Moved << u"09:00>10:15>fixed"_s
            << QStringList { u"log.tag.moved"_s, u"log.moved.what|"_s + quoted + u"|09:00|10:15"_s,
                   u"log.moved.why.fixed"_s, u"log.state.done"_s };
        // This move goes to an earlier time, 06:30 to 05:55, and is told with the same what as a
        // later one.
        QTest::newRow("moved as the day's times changed")
            << PlanChange::Kind::Moved << u"06:30>05:55>day"_s
            << QStringList { u"log.tag.moved"_s, u"log.moved.what|"_s + quoted + u"|06:30|05:55"_s,
                   u"log.moved.why.day"_s, u"log.state.done"_s };
        QTest::newRow("split") << PlanChange::Kind::Split << u"30+15"_s
                               << QStringList { u"log.tag.split"_s, u"log.split.what|"_s + quoted + u"|30 + 15"_s,
                                      u"log.split.why"_s, u"log.state.done"_s };
        QTest::newRow("to tomorrow, the count in why")
            << PlanChange::Kind::ToTomorrow << u"postpone 2"_s
            << QStringList { u"log.tag.toTomorrow"_s, u"log.tomorrow.what|"_s + quoted, u"log.tomorrow.why|2"_s,
                   u"log.state.tomorrow"_s };
        QTest::newRow("removed at a time")
            << PlanChange::Kind::Removed << u"14:00"_s
            << QStringList { u"log.tag.removed"_s, u"log.removed.what|"_s + quoted + u"|14:00"_s, u"log.removed.why"_s,
                   u"log.state.removed"_s };
        // The text "sick" is not passed on as a time: the what has the quoted title as its only
        // argument, where the row above also has 14:00.
        QTest::newRow("removed when sick") << PlanChange::Kind::Removed << u"sick"_s
                                           << QStringList { u"log.tag.removed"_s, u"log.sick.what|"_s + quoted,
                                                  u"log.sick.why"_s, u"log.state.sick"_s };
        QTest::newRow("unreadable: the quoted title, the raw detail, the kind's tag")
            << PlanChange::Kind::Split << u"a+b"_s
            << QStringList { u"log.tag.split"_s, quoted, u"a+b"_s, u"log.state.done"_s };
        // The text has separators but no name, so it counts as unreadable. The tag still says
        // merged, as it comes from the kind, while the state is the general done and not the
        // merged one.
        QTest::newRow("merged without sources")
            << PlanChange::Kind::Merged << u"+:"_s
            << QStringList { u"log.tag.merged"_s, quoted, u"+:"_s, u"log.state.done"_s };
    }
    void shouldTellTheChangeInFourTexts()
    {
        QFETCH(PlanChange::Kind, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, texts);
        PlanChange change;
        change.kind = kind;
        change.title = u"Bericht"_s;
        change.detail = text;
        // Echo is passed twice, once for the texts and once for the source names. The locale is
        // fixed to English so that the joined list of sources does not depend on the machine that
        // runs the test.
        const auto sentence = PlanChangeSentence::sentence(change, echo, echo, QLocale(QLocale::English));
        QCOMPARE((QStringList { sentence.tag, sentence.what, sentence.why, sentence.state }), texts);
        // The changes card shows the same what.
        QCOMPARE(PlanChangeSentence::what(change, echo, echo, QLocale(QLocale::English)), texts.at(1));
    }
};

} // namespace tst_planchangesentence

// The class lives in a namespace, so its full name is needed here. The moc include has to follow
// the class, because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_planchangesentence::TestPlanChangeSentence)
#include "tst_planchangesentence.moc"
