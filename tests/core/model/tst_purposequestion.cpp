/*
 * Pins down when PurposeQuestion::shouldAsk says yes for a plan item, given the goals and the
 * purposes stored so far. The first table varies the item itself with no goals and no answers, the
 * second the stored answers, the third the goal patterns, so a failing row points to one kind of
 * rule. Each slot ending in _data fills the table that Qt Test feeds, row by row, to the slot of
 * the same name without the suffix.
 */
#include "model/PurposeQuestion.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_purposequestion {

namespace {

// With an ordinary title, no goals and no stored answers this item is one that gets the question.
// The tests rely on that: a "no" must come from the one thing a row changes.
PlanItem calendarEvent(const QString &title)
{
    PlanItem item;
    item.id = u"E1"_s;
    item.title = title;
    item.start = QDateTime(QDate(2025, 3, 4), QTime(9, 0), QTimeZone::utc());
    item.duration = 1800;
    item.isFixed = true;
    item.source = ItemSource::AppleCalendar;
    return item;
}

Goal goalWithPatterns(const QString &id, const QStringList &patterns)
{
    Goal goal;
    goal.id = id;
    goal.title = id;
    goal.patterns = patterns;
    return goal;
}

} // namespace

class TestPurposeQuestion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldAskOnlyAboutFixedBlocksFromOutside_data()
    {
        QTest::addColumn<ItemSource>("source");
        QTest::addColumn<bool>("isFixed");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("asked");
        QTest::newRow("calendar event") << ItemSource::AppleCalendar << true << u"E1"_s << true;
        QTest::newRow("reminder of the Mac") << ItemSource::AppleReminders << true << u"E1"_s << true;
        QTest::newRow("task service") << ItemSource::Yarvo << true << u"E1"_s << true;
        QTest::newRow("google") << ItemSource::Google << true << u"E1"_s << true;
        QTest::newRow("not fixed") << ItemSource::AppleCalendar << false << u"E1"_s << false;
        QTest::newRow("routine block") << ItemSource::Routine << true << u"routine:r@2025-03-04"_s << false;
        QTest::newRow("quick input") << ItemSource::QuickInput << true << u"T1"_s << false;
        QTest::newRow("manual") << ItemSource::Manual << true << u"T1"_s << false;
        // Source and isFixed are those of the first row, which is asked about, so here the
        // "reminder:" prefix of the id alone turns the answer to no.
        QTest::newRow("reminder item") << ItemSource::AppleCalendar << true << u"reminder:R1"_s << false;
    }
    void shouldAskOnlyAboutFixedBlocksFromOutside()
    {
        QFETCH(ItemSource, source);
        QFETCH(bool, isFixed);
        QFETCH(QString, id);
        QFETCH(bool, asked);
        PlanItem item = calendarEvent(u"Team Sync"_s);
        item.source = source;
        item.isFixed = isFixed;
        item.id = id;

        QCOMPARE(PurposeQuestion::shouldAsk(item, {}, {}), asked);
    }

    void shouldAskUntilTheTitleIsAnswered_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("answeredKey");
        QTest::addColumn<bool>("asked");
        QTest::newRow("nothing stored") << u"Team Sync"_s << QString() << true;
        // BlockPurpose::none() counts as an answer too: what matters is that the key is in the
        // map, not that a purpose was chosen.
        QTest::newRow("none stored for the key") << u"Team Sync"_s << u"team sync"_s << false;
        // Answers are looked up by a normalised title: "TEAM-sync!" becomes "team sync", so case
        // and punctuation do not bring the question back.
        QTest::newRow("another spelling of the title") << u"TEAM-sync!"_s << u"team sync"_s << false;
        QTest::newRow("another title") << u"Team Lunch"_s << u"team sync"_s << true;
        // Nothing is left of "---" to store an answer under, so the question is not asked at all.
        QTest::newRow("title without letters or digits") << u"---"_s << QString() << false;
    }
    void shouldAskUntilTheTitleIsAnswered()
    {
        QFETCH(QString, title);
        QFETCH(QString, answeredKey);
        QFETCH(bool, asked);
        QMap<QString, BlockPurpose> purposes;
        // An empty column stands for an empty map; inserting it would store an answer under an
        // empty key instead.
        if (!answeredKey.isEmpty())
            purposes.insert(answeredKey, BlockPurpose::none());

        QCOMPARE(PurposeQuestion::shouldAsk(calendarEvent(title), {}, purposes), asked);
    }

    void shouldNotAskWhenAGoalKeywordClaimsTheBlock_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<bool>("asked");
        // Patterns are trimmed before the search: "  sync \n" becomes "sync", which is found in
        // "Team Sync".
        QTest::newRow("padded pattern") << u"Team Sync"_s << QStringList { u"  sync \n"_s } << false;
        QTest::newRow("case and accents ignored") << u"Café-Runde"_s << QStringList { u"CAFE"_s } << false;
        // The normalised key would read "deep work" and match, but the search runs over the title,
        // where the hyphen stands between the words.
        QTest::newRow("searched in the title, not the key") << u"Deep-Work"_s << QStringList { u"deep work"_s } << true;
        // Patterns that are blank after trimming must be skipped, since empty text is contained in
        // every title and would claim every block.
        QTest::newRow("only empty and blank patterns") << u"Team Sync"_s << QStringList { QString(), u"   "_s } << true;
        QTest::newRow("pattern elsewhere") << u"Team Sync"_s << QStringList { u"laufen"_s } << true;
    }
    void shouldNotAskWhenAGoalKeywordClaimsTheBlock()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, patterns);
        QFETCH(bool, asked);
        // The first goal matches none of the titles, so a claim by G1 is found only if the search
        // goes on past the first goal.
        const QList<Goal> goals { goalWithPatterns(u"G0"_s, { u"marathon"_s }), goalWithPatterns(u"G1"_s, patterns) };

        QCOMPARE(PurposeQuestion::shouldAsk(calendarEvent(title), goals, {}), asked);
    }
};

} // namespace tst_purposequestion

QTEST_GUILESS_MAIN(tst_purposequestion::TestPurposeQuestion)
#include "tst_purposequestion.moc"
