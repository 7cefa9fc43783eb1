/*
 * Checks how the detail text of a plan change is read into a typed value, and how that value
 * becomes the four texts of a sentence. Both tests are table driven: a _data slot fills rows, and
 * the slot of the same name runs once per row. The first compares the result of parse with a value
 * wrapped by d. The second runs a whole change through sentence, with review and label passed in
 * for the text lookup and the source names, so the expected values are keys and arguments and not
 * translated wording.
 */
#include "sources/PlanChangeDetail.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Detail = PlanChangeDetail;
using Kind = PlanChange::Kind;

namespace {

// Wraps one alternative in the full detail type, so the expected column and the result of parse
// have the same type and can be compared directly. The parameter takes its type from the value
// member and so follows any change to it.
Detail d(decltype(Detail::value) value)
{
    return { std::move(value) };
}

// Shows the key and its arguments, so a test sees which text was chosen with what.
QString review(const QString &key, const QVariantList &arguments)
{
    QStringList parts { key };
    for (const QVariant &argument : arguments)
        parts << argument.toString();
    return parts.join(u'|');
}

// The angle brackets mark a name that went through this function. A source name that stays bare in
// the result was taken from the detail text as it stood.
QString label(ItemSource source)
{
    return u"<"_s + Json::rawValue(source) + u">"_s;
}

// The title is the same for all rows, which is why the expected texts can share one quoted title.
PlanChange change(Kind kind, const QString &detail)
{
    PlanChange c;
    c.kind = kind;
    c.title = u"Report"_s;
    c.detail = detail;
    return c;
}

} // namespace

class TestPlanChangeDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The kind decides how the text is read: the same text can be a time for one kind and
    // unreadable for another. Text that does not fit its kind comes back as Unknown with the raw
    // text unchanged.
    void shouldReadDetail_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<Detail>("expected");
        const auto unknown = [](const QString &raw) { return d(Detail::Unknown { raw }); };

        // Pieces are parted by plus signs and the name ends at the colon: appleCalendar,
        // appleCalendar, yarvo. The repeat is dropped and the order of first appearance stays.
        QTest::newRow("merged sources once each") << Kind::Merged << u"appleCalendar:a1+appleCalendar:b2+yarvo:7"_s
                                                  << d(Detail::Sources { { u"appleCalendar"_s, u"yarvo"_s } });
        QTest::newRow("merged piece without colon")
            << Kind::Merged << u"manual+calendarX:1"_s << d(Detail::Sources { { u"manual"_s, u"calendarX"_s } });
        QTest::newRow("merged empty") << Kind::Merged << QString() << unknown({});
        // Cut at the plus signs this gives an empty piece, "::" and ":". None has a name before
        // its colon, so no source is left and the whole text is Unknown.
        QTest::newRow("merged only separators") << Kind::Merged << u"+::+:"_s << unknown(u"+::+:"_s);
        QTest::newRow("added anything") << Kind::Added << u"whenever"_s << d(Detail::Time { u"whenever"_s });
        QTest::newRow("added empty") << Kind::Added << QString() << d(Detail::Time {});
        QTest::newRow("moved") << Kind::Moved << u"09:00>09:30"_s << d(Detail::Move { u"09:00"_s, u"09:30"_s });
        QTest::newRow("moved three") << Kind::Moved << u"09:00>09:30>10:00"_s << unknown(u"09:00>09:30>10:00"_s);
        // An empty start does not count as a time, so a move needs text on both sides of the
        // arrow.
        QTest::newRow("moved one") << Kind::Moved << u">10:00"_s << unknown(u">10:00"_s);
        QTest::newRow("split empty piece") << Kind::Split << u"30++15"_s << d(Detail::Chunks { { 30, 15 } });
        QTest::newRow("split skips words") << Kind::Split << u"45+x+15"_s << d(Detail::Chunks { { 45, 15 } });
        // The blanks belong to the pieces " 30" and "15 ", so neither is made of digits alone.
        // With both skipped nothing is left, and the result is Unknown, not an empty list of
        // chunks.
        QTest::newRow("split blanks are no digits") << Kind::Split << u" 30+15 "_s << unknown(u" 30+15 "_s);
        QTest::newRow("split unreadable") << Kind::Split << u"a+b"_s << unknown(u"a+b"_s);
        QTest::newRow("postpone") << Kind::ToTomorrow << u"postpone 3"_s << d(Detail::Postpone { 3 });
        // Blanks around the number are accepted here, unlike in a split. The next row shows that
        // the word is optional, the two after it that the number is not.
        QTest::newRow("postpone blanks") << Kind::ToTomorrow << u"postpone  3 "_s << d(Detail::Postpone { 3 });
        QTest::newRow("postpone bare") << Kind::ToTomorrow << u"3"_s << d(Detail::Postpone { 3 });
        QTest::newRow("postpone alone") << Kind::ToTomorrow << u"postpone"_s << unknown(u"postpone"_s);
        QTest::newRow("postpone word") << Kind::ToTomorrow << u"postpone three"_s << unknown(u"postpone three"_s);
        QTest::newRow("sick") << Kind::Removed << u"sick"_s << d(Detail::Sick {});
        // Only the exact text "sick" is special. Another case or a trailing blank makes it an
        // ordinary time, which is not checked for form.
        QTest::newRow("Sick is a time") << Kind::Removed << u"Sick"_s << d(Detail::Time { u"Sick"_s });
        QTest::newRow("sick blank is a time") << Kind::Removed << u"sick "_s << d(Detail::Time { u"sick "_s });
    }
    void shouldReadDetail()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, detail);
        QFETCH(Detail, expected);
        QCOMPARE(Detail::parse(kind, detail), expected);
    }

    void shouldWriteSentence_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QStringList>("expected"); // tag, what, why, state
        // The title goes through the text lookup on its own first, and the result is then an
        // argument of the outer text. That is why a bar appears inside the expected values.
        const QString q = u"log.quote|Report"_s;

        // Four pieces give three sources. The two that label knows are shown in brackets,
        // calendarX is shown raw, and the English locale adds the commas and the "and".
        QTest::newRow("merged") << Kind::Merged << u"appleCalendar:a1+appleCalendar:b2+yarvo:7+calendarX:1"_s
                                << QStringList { u"log.tag.merged"_s,
                                       u"log.merged.what|"_s + q + u"|<appleCalendar>, <yarvo>, and calendarX"_s,
                                       u"log.merged.why"_s, u"log.state.merged"_s };
        // The bar at the end shows that the empty time is still handed over as an argument.
        QTest::newRow("added empty time") << Kind::Added << QString()
                                          << QStringList { u"log.tag.added"_s, u"log.added.what|"_s + q + u"|"_s,
                                                 u"log.added.why"_s, u"log.state.done"_s };
        QTest::newRow("moved") << Kind::Moved << u"09:00>09:30"_s
                               << QStringList { u"log.tag.moved"_s, u"log.moved.what|"_s + q + u"|09:00|09:30"_s,
                                      u"log.moved.why"_s, u"log.state.done"_s };
        QTest::newRow("split") << Kind::Split << u"45+x+15"_s
                               << QStringList { u"log.tag.split"_s, u"log.split.what|"_s + q + u"|45 + 15"_s,
                                      u"log.split.why"_s, u"log.state.done"_s };
        QTest::newRow("tomorrow") << Kind::ToTomorrow << u"postpone 2"_s
                                  << QStringList { u"log.tag.toTomorrow"_s, u"log.tomorrow.what|"_s + q,
                                         u"log.tomorrow.why|2"_s, u"log.state.tomorrow"_s };
        QTest::newRow("removed") << Kind::Removed << u"14:00"_s
                                 << QStringList { u"log.tag.removed"_s, u"log.removed.what|"_s + q + u"|14:00"_s,
                                        u"log.removed.why"_s, u"log.state.removed"_s };
        // Sickness has its own what, why and state, but shares the tag with other removals, since
        // the tag follows from the kind alone.
        QTest::newRow("sick") << Kind::Removed << u"sick"_s
                              << QStringList { u"log.tag.removed"_s, u"log.sick.what|"_s + q, u"log.sick.why"_s,
                                     u"log.state.sick"_s };
        // For an unreadable detail the what is just the quoted title and the why is the raw
        // detail, which is empty here. The state falls back to done, though a readable merge has a
        // state of its own.
        QTest::newRow("merged unknown") << Kind::Merged << QString()
                                        << QStringList { u"log.tag.merged"_s, q, QString(), u"log.state.done"_s };
        QTest::newRow("split unknown keeps its tag")
            << Kind::Split << u"a+b"_s << QStringList { u"log.tag.split"_s, q, u"a+b"_s, u"log.state.done"_s };
    }
    void shouldWriteSentence()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, detail);
        QFETCH(QStringList, expected);
        const PlanChangeSentence s = sentence(change(kind, detail), review, label, QLocale(QLocale::English));
        QCOMPARE((QStringList { s.tag, s.what, s.why, s.state }), expected);
    }
};

QTEST_GUILESS_MAIN(TestPlanChangeDetail)
#include "tst_planchangedetail.moc"
