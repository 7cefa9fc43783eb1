// The engine's small values: the sitting tracker, the screen-time accumulator, the day memory
// with its stored form, and the screens' priorities.

#include "LocalTime.h"
#include "RecordFixture.h"
#include "transitions/OverlayRequest.h"
#include "transitions/ScreenTimeAccumulator.h"
#include "transitions/SittingTracker.h"
#include "transitions/TransitionDecision.h"
#include "transitions/TransitionMemory.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_transitionrecords {

namespace {

// One sample: seconds after the first, the application in front ("" for none), working or not.
struct Sample
{
    // May run backwards from one sample to the next, which the back-in-time rows rely on.
    // Fractions survive down to a millisecond, because the helpers multiply by 1000 before adding
    // to the origin.
    double at;
    QString app;
    bool active;
};
using Samples = QList<Sample>;
using Segments = QList<SittingTracker::Segment>;

const QDateTime origin = LocalTime::utc(u"2026-03-02T08:00:00Z"_s);

// Feeds the samples in list order to a new tracker and returns it by value, so a test can inspect
// it or call it further. An empty application name is passed as nullopt, the form the tracker
// takes for no application in front.
SittingTracker track(const Samples &samples)
{
    SittingTracker tracker;
    for (const Sample &s : samples)
        tracker.record(
            origin.addMSecs(qint64(s.at * 1000)), s.app.isEmpty() ? std::nullopt : std::optional(s.app), s.active);
    return tracker;
}

} // namespace

class TransitionRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sittingTrackerShouldCountOnlyTimeBetweenWorkingSamples_data();
    void sittingTrackerShouldCountOnlyTimeBetweenWorkingSamples();
    void sittingTrackerShouldKeepTheLastSixtySegmentsAndTheirTotal();
    void sittingTrackerShouldRememberAbsenceFromTheSampleBeforeAGap();
    void screenTimeShouldCountGapsBetweenWorkingSamples_data();
    void screenTimeShouldCountGapsBetweenWorkingSamples();
    void rollShouldKeepTheDayAndResetOnAnother_data();
    void rollShouldKeepTheDayAndResetOnAnother();
    void extensionShouldBeGrantedOncePerDayBeforeCheckOut();
    void memoryShouldRoundTripThroughItsStoredForm();
    void memoryShouldStoreTimesAsSecondsSince2001();
    void storedMemoryShouldFailWhole_data();
    void storedMemoryShouldFailWhole();
    void ackShouldNeedExactlyOneKindKey_data();
    void ackShouldNeedExactlyOneKindKey();
    void screensShouldRankByPriority();
    void decisionsShouldDifferWhenBannerMinutesDiffer();
};

// Each row gives the samples and the state expected after the last one: counted seconds, segments
// per application, and the application now in front, empty for none.
void TransitionRecordsTest::sittingTrackerShouldCountOnlyTimeBetweenWorkingSamples_data()
{
    QTest::addColumn<Samples>("samples");
    QTest::addColumn<double>("total");
    QTest::addColumn<Segments>("segments");
    QTest::addColumn<QString>("current");

    const QString a = u"code"_s;
    const QString b = u"firefox"_s;
    // Time is counted between two samples, so a single one sets the current application but adds
    // neither seconds nor a segment.
    QTest::newRow("first sample counts nothing") << Samples { { 0, a, true } } << 0.0 << Segments {} << a;
    QTest::newRow("same application") << Samples { { 0, a, true }, { 5, a, true } } << 5.0 << Segments { { a, 5 } }
                                      << a;
    // The gap from 5 to 10 s begins in one application and ends in the other. It goes whole to
    // firefox, the application of the sample that closes it.
    QTest::newRow("switch makes a segment, credited to the later sample")
        << Samples { { 0, a, true }, { 5, a, true }, { 10, b, true } } << 10.0 << Segments { { a, 5 }, { b, 5 } } << b;
    // From 5 to 36 s is a gap of 31 s, just over the limit. It is left out, yet the 5 s counted
    // before it stay.
    QTest::newRow("gap over 30 s not counted, no reset")
        << Samples { { 0, a, true }, { 5, a, true }, { 36, a, true } } << 5.0 << Segments { { a, 5 } } << a;
    // A gap of 600 s between two working samples counts as an absence even though no inactive
    // sample was seen, so the earlier 5 s are dropped as well.
    QTest::newRow("slept ten minutes: reset")
        << Samples { { 0, a, true }, { 5, a, true }, { 605, a, true } } << 0.0 << Segments {} << a;
    // The absence runs from the inactive sample at 10 s to the return at 189 s, which is 179 s and
    // one short of a reset. The 5 s before it and the 5 s from 189 to 194 add up to 10 in one
    // segment.
    QTest::newRow("short absence pauses") << Samples { { 0, a, true }, { 5, a, true }, { 10, a, false },
        { 185, a, false }, { 189, a, true }, { 194, a, true } }
                                          << 10.0 << Segments { { a, 10 } } << a;
    // From 10 to 190 s is exactly 180 s, so the limit itself already resets. The samples lie 20 s
    // apart to keep each gap under 30 s, leaving the length of the absence as the sole cause. The
    // returning sample still sets the current application.
    QTest::newRow("absence of 180 s resets") << Samples { { 0, a, true }, { 5, a, true }, { 10, a, false },
        { 30, a, false }, { 50, a, false }, { 70, a, false }, { 90, a, false }, { 110, a, false }, { 130, a, false },
        { 150, a, false }, { 170, a, false }, { 190, a, true } }
                                             << 0.0 << Segments {} << a;
    // Here nobody has returned by 190 s: the reset comes from the inactive sample itself, and no
    // application is current afterwards. The sample at 30 s says working but names no application,
    // and must not end the absence.
    QTest::newRow("inactive sample at 180 s resets before the next") << Samples { { 0, a, true }, { 5, a, true },
        { 10, a, false }, { 30, u""_s, true }, { 50, a, false }, { 70, a, false }, { 90, a, false }, { 110, a, false },
        { 130, a, false }, { 150, a, false }, { 170, a, false }, { 190, a, false } }
                                                                     << 0.0 << Segments {} << QString();
    // Both 5 s gaps touch the sample without an application, so neither has a working sample at
    // each end and the total stays 0.
    QTest::newRow("working sample without an application is inactive")
        << Samples { { 0, a, true }, { 5, u""_s, true }, { 10, a, true } } << 0.0 << Segments {} << a;
    // The step from 5 back to 2 s would be -3 s; it must not be subtracted from the total either.
    QTest::newRow("a sample back in time adds nothing")
        << Samples { { 0, a, true }, { 5, a, true }, { 2, a, true } } << 5.0 << Segments { { a, 5 } } << a;
}

void TransitionRecordsTest::sittingTrackerShouldCountOnlyTimeBetweenWorkingSamples()
{
    QFETCH(Samples, samples);
    QFETCH(double, total);
    QFETCH(Segments, segments);
    QFETCH(QString, current);

    const SittingTracker tracker = track(samples);

    QCOMPARE(tracker.totalSeconds, total);
    QCOMPARE(tracker.segments, segments);
    QCOMPARE(tracker.currentBundleID.value_or(QString()), current);
    // A sample is active for the tracker when it is both marked working and has an application, so
    // the expected value repeats both conditions.
    QCOMPARE(tracker.lastWasActive, samples.last().active && !samples.last().app.isEmpty());
}

void TransitionRecordsTest::sittingTrackerShouldKeepTheLastSixtySegmentsAndTheirTotal()
{
    Samples samples { { 0, u"app0"_s, true } };
    // Even steps use app0 and odd ones a name of their own, so neighbours always differ and each 5
    // s gap makes a new segment: app1, app0, app3 and so on to app61, 61 in all.
    for (int i = 1; i <= 61; ++i)
        samples.append({ i * 5.0, u"app%1"_s.arg(i % 2 ? i : 0), true });

    const SittingTracker tracker = track(samples);

    QCOMPARE(tracker.segments.size(), 60);
    // The total keeps the 5 s of the dropped segment: 305, not the 300 that the remaining 60
    // segments add up to.
    QCOMPARE(tracker.totalSeconds, 61 * 5.0);
    QCOMPARE(tracker.segments.first().bundleID, u"app0"_s); // the second segment; the first one went
    QCOMPARE(tracker.segments.last().bundleID, u"app61"_s);
}

void TransitionRecordsTest::sittingTrackerShouldRememberAbsenceFromTheSampleBeforeAGap()
{
    // The gap from 5 to 100 s is too long to count as work, so the absence is dated from the last
    // working sample at 5 s and not from the inactive one at 100 s.
    SittingTracker tracker = track({ { 0, u"code"_s, true }, { 5, u"code"_s, true }, { 100, u"code"_s, false } });
    QCOMPARE(tracker.awaySince, origin.addSecs(5));

    tracker.reset();
    QCOMPARE(tracker.totalSeconds, 0.0);
    QVERIFY(!tracker.awaySince && !tracker.currentBundleID && tracker.segments.isEmpty());
    QCOMPARE(tracker.lastSample, origin.addSecs(100)); // the sample history stays
}

// The accumulator takes just a time and the working flag, so the rows leave the application empty.
void TransitionRecordsTest::screenTimeShouldCountGapsBetweenWorkingSamples_data()
{
    QTest::addColumn<Samples>("samples");
    QTest::addColumn<double>("pending");

    Samples minute;
    // Thirteen samples enclose twelve gaps of 5 s, hence 60.
    for (int i = 0; i <= 12; ++i)
        minute.append({ i * 5.0, {}, true });
    QTest::newRow("a minute of samples every 5 s") << minute << 60.0;
    // The 31 s gap is skipped, and counting goes on with the next pair, from 31 to 36 s.
    QTest::newRow("gap over 30 s") << Samples { { 0, {}, true }, { 31, {}, true }, { 36, {}, true } } << 5.0;
    // The gaps 0 to 5 and 5 to 10 s each have the inactive sample at one end; 10 to 15 s is the
    // first with two working ends.
    QTest::newRow("inactive stops until the next pair")
        << Samples { { 0, {}, true }, { 5, {}, false }, { 10, {}, true }, { 15, {}, true } } << 5.0;
    QTest::newRow("back in time") << Samples { { 10, {}, true }, { 5, {}, true } } << 0.0;
}

void TransitionRecordsTest::screenTimeShouldCountGapsBetweenWorkingSamples()
{
    QFETCH(Samples, samples);
    QFETCH(double, pending);

    ScreenTimeAccumulator accumulator;
    for (const Sample &s : samples)
        accumulator.record(origin.addMSecs(qint64(s.at * 1000)), s.active);

    QCOMPARE(accumulator.pendingSeconds, pending);
}

// Each row names a zone and two local times in it. The day must change at local midnight, so the
// rows use zones with different offsets from UTC, one of them not a whole number of hours.
void TransitionRecordsTest::rollShouldKeepTheDayAndResetOnAnother_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("evening");
    QTest::addColumn<QString>("later");
    QTest::addColumn<bool>("kept");

    for (const QByteArray &zone : { "Europe/Berlin"_ba, "America/Santiago"_ba, "Asia/Kathmandu"_ba }) {
        QTest::addRow("%s same day", zone.constData())
            << zone << u"2026-03-02 17:30"_s << u"2026-03-02 23:59:59"_s << true;
        // Ten seconds apart but on two dates: the date decides, not the time elapsed.
        QTest::addRow("%s after midnight", zone.constData())
            << zone << u"2026-03-02 23:59:55"_s << u"2026-03-03 00:00:05"_s << false;
    }
    // Santiago leaves summer time at the end of 4 April 2026: its last hour comes twice, in one day.
    QTest::newRow("Santiago, repeated hour")
        << "America/Santiago"_ba << u"2026-04-04 23:30"_s << u"2026-04-04 23:59:59"_s << true;
}

void TransitionRecordsTest::rollShouldKeepTheDayAndResetOnAnother()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, evening);
    QFETCH(QString, later);
    QFETCH(bool, kept);

    const Calendar calendar = LocalTime::calendarIn(zone);
    const QDateTime then = LocalTime::at(calendar, evening);
    TransitionMemory memory;
    memory.rollIfNeeded(then, calendar);
    // The first ten characters of the row's text are its date, the same form in which the memory
    // keeps its day.
    QCOMPARE(memory.day, evening.left(10));
    memory.acked.insert(Ack::overlay(u"a"_s));
    memory.checkedOutAt = then;
    memory.unlockedUntil = then.addSecs(3600); // still in the future after midnight
    memory.feierabendScreenDismissed = true;
    // A full copy taken after the fields are set, so the comparison below would notice a change in
    // any field that equality covers.
    const TransitionMemory before = memory;

    const QDateTime now = LocalTime::at(calendar, later);
    memory.rollIfNeeded(now, calendar);

    if (kept) {
        // In the 17:30 rows unlockedUntil is 18:30 and has passed by 23:59:59; rolling within the
        // day must leave even such an expired time alone.
        QCOMPARE(memory, before);
    } else {
        // After a change of day nothing but the new day may be set, so the expected value is a
        // default memory with that one field filled in.
        TransitionMemory fresh;
        fresh.day = later.left(10);
        QCOMPARE(memory, fresh);
    }
}

void TransitionRecordsTest::extensionShouldBeGrantedOncePerDayBeforeCheckOut()
{
    const Calendar calendar = LocalTime::calendarIn("Europe/Berlin");
    const QDateTime now = LocalTime::at(calendar, u"2026-03-02 17:01"_s);
    TransitionMemory memory;
    memory.rollIfNeeded(now, calendar);

    QVERIFY(memory.extendWorkday(now));
    // The extension lasts 900 s from the moment of the call, here from 17:01 to 17:16.
    QCOMPARE(memory.unlockedUntil, now.addSecs(900));
    const TransitionMemory extended = memory;
    // A refused call returns false and must also leave the memory untouched; otherwise a second
    // request would move the end to 17:17.
    QVERIFY(!memory.extendWorkday(now.addSecs(60)));
    QCOMPARE(memory, extended);

    // Rolling to the next day clears the used extension, so the refusal that follows can come from
    // the check-out alone.
    memory.rollIfNeeded(now.addDays(1), calendar);
    memory.checkedOutAt = now.addDays(1);
    QVERIFY(!memory.extendWorkday(now.addDays(1)));
    QVERIFY(!memory.extendedAt);
}

void TransitionRecordsTest::memoryShouldRoundTripThroughItsStoredForm()
{
    TransitionMemory bare;
    bare.day = u"2026-03-02"_s;
    // Times that are not set are left out of the object instead of being written as null. The
    // outer parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(bare.toJson().toObject().keys(), (QStringList { u"acked"_s, u"day"_s, u"feierabendScreenDismissed"_s }));

    TransitionMemory full = bare;
    // One acknowledgement of each kind; "a" and "b" appear under two kinds each, so an entry that
    // lost its kind would not compare equal.
    full.acked = { Ack::banner(u"a"_s), Ack::overlay(u"a"_s), Ack::escalation(u"b"_s), Ack::away(u"b"_s),
        Ack::postponeLimit(u"c"_s) };
    full.feierabendScreenDismissed = true;
    // The 250 ms check that fractions of a second survive. Each time below is one second later
    // than the one before, so two fields swapped in reading or writing would show.
    const QDateTime t = LocalTime::utc(u"2026-03-02T16:00:00Z"_s).addMSecs(250);
    full.unlockedUntil = t;
    full.breakUntil = t.addSecs(1);
    full.sittingSnoozedUntil = t.addSecs(2);
    full.whyAskedAt = t.addSecs(3);
    full.checkedOutAt = t.addSecs(4);
    full.extendedAt = t.addSecs(5);

    for (const TransitionMemory &memory : { bare, full }) {
        // Goes through real JSON text and back, so the numbers must survive printing and parsing
        // too.
        const QByteArray text = QJsonDocument(memory.toJson().toObject()).toJson();
        QCOMPARE(RecordFixture::strict<TransitionMemory>(QJsonDocument::fromJson(text).object()), memory);
    }
}

void TransitionRecordsTest::memoryShouldStoreTimesAsSecondsSince2001()
{
    TransitionMemory memory;
    memory.day = u"2001-01-01"_s;
    memory.checkedOutAt = LocalTime::utc(u"2001-01-01T00:01:30Z"_s).addMSecs(500);
    // One and a half minutes plus 500 ms after the start of 2001 gives 90.5.
    QCOMPARE(memory.toJson()["checkedOutAt"_L1].toDouble(), 90.5);

    // 794160000 s are 9191 days and 16 hours after the start of 2001, which is 16:00 UTC on 2
    // March 2026. The unknown key 'other' must be ignored, not refused.
    const auto read = RecordFixture::strict<TransitionMemory>(
        RecordFixture::parse("{'day':'2026-03-02','acked':[{'away':{'_0':'x'}}],'feierabendScreenDismissed':false,"
                             "'unlockedUntil':794160000,'other':1}"));
    QVERIFY(read);
    QCOMPARE(read->unlockedUntil, LocalTime::utc(u"2026-03-02T16:00:00Z"_s));
    QCOMPARE(read->acked, QSet<Ack> { Ack::away(u"x"_s) });
}

void TransitionRecordsTest::storedMemoryShouldFailWhole_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("no day") << "{'acked':[],'feierabendScreenDismissed':false}"_ba;
    QTest::newRow("no acked") << "{'day':'2026-03-02','feierabendScreenDismissed':false}"_ba;
    QTest::newRow("no dismissed flag") << "{'day':'2026-03-02','acked':[]}"_ba;
    QTest::newRow("time as text")
        << "{'day':'2026-03-02','acked':[],'feierabendScreenDismissed':false,'breakUntil':'soon'}"_ba;
    // The first acknowledgement is valid, but the unknown kind beside it fails the whole record
    // instead of being dropped from the set.
    QTest::newRow("one bad ack")
        << "{'day':'2026-03-02','acked':[{'banner':{'_0':'a'}},{'nap':{'_0':'b'}}],'feierabendScreenDismissed':false}"_ba;
    QTest::newRow("time out of range")
        << "{'day':'2026-03-02','acked':[],'feierabendScreenDismissed':false,'whyAskedAt':1e300}"_ba;
    // 3e11 s are roughly 9500 years. Unlike 1e300 this fits a 64-bit count of milliseconds, so it
    // needs the check on the year.
    QTest::newRow("time past the year 9999")
        << "{'day':'2026-03-02','acked':[],'feierabendScreenDismissed':false,'checkedOutAt':3e11}"_ba;
    QTest::newRow("not an object") << "[]"_ba;
}

void TransitionRecordsTest::storedMemoryShouldFailWhole()
{
    QFETCH(QByteArray, json);
    QVERIFY(!RecordFixture::strict<TransitionMemory>(RecordFixture::parse(json)));
}

void TransitionRecordsTest::ackShouldNeedExactlyOneKindKey_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");

    QTest::newRow("valid") << "{'postponeLimit':{'_0':'a'}}"_ba << QString();
    QTest::newRow("two kinds") << "{'banner':{'_0':'a'},'away':{'_0':'a'}}"_ba
                               << u"Invalid number of keys found, expected one."_s;
    // Stricter than the memory around it: an extra key that is no kind fails the acknowledgement
    // as well.
    QTest::newRow("kind and another key")
        << "{'banner':{'_0':'a'},'x':1}"_ba << u"Invalid number of keys found, expected one."_s;
    // A single unknown key gives the same message as too many keys, since no known kind was found.
    QTest::newRow("no kind") << "{'nap':{'_0':'a'}}"_ba << u"Invalid number of keys found, expected one."_s;
    QTest::newRow("empty") << "{}"_ba << u"Invalid number of keys found, expected one."_s;
    QTest::newRow("no identifier") << "{'banner':{}}"_ba << u"No value associated with key \"_0\""_s;
}

void TransitionRecordsTest::ackShouldNeedExactlyOneKindKey()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);

    const auto decoded = Json::decode<Ack>(RecordFixture::parse(json));

    // An empty error marks the valid row. It is also written back and must give the same JSON it
    // was read from.
    if (error.isEmpty()) {
        QCOMPARE(decoded.value, Ack::postponeLimit(u"a"_s));
        QCOMPARE(decoded.value->toJson(), RecordFixture::parse(json));
    } else {
        QVERIFY(!decoded);
        QCOMPARE(decoded.error.message, error);
    }
}

void TransitionRecordsTest::screensShouldRankByPriority()
{
    const PlanItem item;
    // Check-out and Feierabend share rank 6, so the priority alone cannot tell them apart; their
    // kinds still do.
    const QList<std::pair<OverlayRequest, int>> ranks {
        { { OverlayRequest::Checkout {} }, 6 },
        { { FeierabendInfo {} }, 6 },
        { { OverlayRequest::WhyPrompt {} }, 5 },
        { { OverlayRequest::Escalation { item, 20 } }, 4 },
        { { OverlayRequest::PostponeLimit { item } }, 3 },
        { { BlockStartInfo {} }, 2 },
        { { SittingInfo {} }, 1 },
    };
    for (const auto &[request, priority] : ranks)
        QCOMPARE(request.priority(), priority);
    QCOMPARE(ranks.at(1).first.kind(), OverlayRequest::Kind::Feierabend);
    QCOMPARE(ranks.at(2).first.kind(), OverlayRequest::Kind::WhyPrompt);
}

void TransitionRecordsTest::decisionsShouldDifferWhenBannerMinutesDiffer()
{
    PlanItem item;
    item.id = u"a"_s;
    const TransitionDecision four { BannerInfo { item, 4 }, std::nullopt, std::nullopt };
    const TransitionDecision five { BannerInfo { item, 5 }, std::nullopt, std::nullopt };
    // Both decisions hold the same item, so the minutes alone must make them unequal. The
    // comparison after it builds an equal value anew, to show that equality goes by content.
    QVERIFY(four != five);
    QCOMPARE(four, (TransitionDecision { BannerInfo { item, 4 }, std::nullopt, std::nullopt }));
}

} // namespace tst_transitionrecords

// Runs the tests without creating an application object, so code under test here cannot count on
// one or on its event loop.
QTEST_APPLESS_MAIN(tst_transitionrecords::TransitionRecordsTest)
#include "tst_transitionrecords.moc"
