// The focus guard's rules, one table per rule, on Wednesday 4 March 2026 in Berlin unless a row
// says otherwise; and the break blocks before which hand-offs are asked for.

#include "DayFixture.h"
#include "handoffs/FeierabendHandoffs.h"
#include "transitions/FeierabendBlockCache.h"
#include "transitions/TransitionPolicy.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_transitionpolicy {

using DayFixture::LocalDay;

namespace {

// The day that specs and times refer to by default. It is a workday, so the evening lock can apply
// to it.
const LocalDay wednesday(QDate(2026, 3, 4));

// "id category HH:mm minutes [must] [fixed] [done] [skipped] [postponed=N]"
PlanItem item(const QString &spec, const LocalDay &day = wednesday)
{
    // The first four words are required and must be separated by single spaces, so an identifier
    // cannot contain one. The category has to be a raw value that Category knows.
    const QStringList words = spec.split(u' ');
    PlanItem item;
    item.id = words.at(0);
    item.title = words.at(0);
    item.category = *Json::fromRawValue<Category>(words.at(1));
    item.start = day.at(words.at(2));
    // Durations are kept in seconds while the spec counts minutes, so 20 becomes 1200.
    item.duration = words.at(3).toDouble() * 60;
    // Flags may come in any order. A word that matches none of them changes nothing, so a mistyped
    // flag shows up only through the result of the row. For postponed=3 the number begins after
    // the ten characters of the prefix.
    for (const QString &flag : words.mid(4)) {
        if (flag == "must"_L1)
            item.isMustDo = true;
        else if (flag == "fixed"_L1)
            item.isFixed = true;
        else if (flag == "done"_L1)
            item.status = ItemStatus::Done;
        else if (flag == "skipped"_L1)
            item.status = ItemStatus::Skipped;
        else if (flag.startsWith("postponed="_L1))
            item.postponeCount = flag.mid(10).toInt();
    }
    return item;
}

// Keeps the order of the specs, which matters where equal starts are decided by the position in
// the list.
QList<PlanItem> items(const QStringList &specs, const LocalDay &day = wednesday)
{
    QList<PlanItem> list;
    for (const QString &spec : specs)
        list.append(item(spec, day));
    return list;
}

// An input at a local time of the day, working in a blocked application, memory rolled.
TransitionInput inputAt(
    const QDateTime &now, const QList<PlanItem> &plan = {}, const Calendar &calendar = wednesday.calendar())
{
    // The starting point of the rule tests: someone is active right now in a blocked application,
    // so a screen stays away only if the rule or a changed field holds it back. Tests then alter
    // single fields.
    TransitionInput input;
    input.now = now;
    input.items = plan;
    input.calendar = calendar;
    input.frontmostIsBlocked = true;
    // Last activity at the present moment means an idle time of zero.
    input.lastActivity = now;
    // The memory is rolled to the day of now before a test adds acks or times to it; doing it
    // afterwards could affect what the test had just put in.
    input.memory.rollIfNeeded(now, calendar);
    return input;
}

// Builds an ack from the word used in a table by way of its JSON form. For escalation and p that
// is an object with the key escalation, holding an object whose _0 is p.
Ack ackOf(const QString &kind, const QString &id)
{
    return Ack::fromJson(QJsonObject { { kind, QJsonObject { { u"_0"_s, id } } } });
}

// A day's record with nothing set but its key and the number of jokers used, for the history of an
// input.
DayRecord jokersSpent(const QString &key, int jokers)
{
    DayRecord record;
    record.day = key;
    record.jokersUsed = jokers;
    return record;
}

// Maps no item to an empty string, so a table can write QString() where none is expected.
QString idOf(const std::optional<PlanItem> &item)
{
    return item ? item->id : QString();
}

// Keeps the absence of a screen as an empty optional, which compares unequal to any kind, so
// callers need no check of their own.
std::optional<OverlayRequest::Kind> kindOf(const TransitionDecision &decision)
{
    return decision.overlay ? std::optional(decision.overlay->kind()) : std::nullopt;
}

} // namespace

// The tests fill a TransitionInput, change the settings or memory the rule looks at, and call
// evaluate or the single rule. A decision carries at most one overlay, so a test of one screen has
// to keep the others from taking its place, by an ack, the time of day or an empty plan.
class TransitionPolicyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runningItemShouldBeTheLatestStartedWithTies_data();
    void runningItemShouldBeTheLatestStartedWithTies();
    void bannerShouldAnnounceTheNextBlockWithinTheLead_data();
    void bannerShouldAnnounceTheNextBlockWithinTheLead();
    void lockShouldHoldFromWorkEndToMidnightOfWorkdays_data();
    void lockShouldHoldFromWorkEndToMidnightOfWorkdays();
    void lockedEveningShouldWalkFromCheckOutToWhyPrompt_data();
    void lockedEveningShouldWalkFromCheckOutToWhyPrompt();
    void escalationShouldSendTheUserAwayDuringBreakBlocks_data();
    void escalationShouldSendTheUserAwayDuringBreakBlocks();
    void postponeLimitShouldStopBlocksPostponedTooOften_data();
    void postponeLimitShouldStopBlocksPostponedTooOften();
    void blockStartShouldRunForTheScreenTimeOrTheBlock_data();
    void blockStartShouldRunForTheScreenTimeOrTheBlock();
    void blockStartShouldNameTheBlocksAround();
    void sittingGuardShouldComeAfterTheLimit_data();
    void sittingGuardShouldComeAfterTheLimit();
    void hidingShouldFollowLockHardModeAndBreak_data();
    void hidingShouldFollowLockHardModeAndBreak();
    void feierabendScreenShouldSummariseToday();
    void feierabendBlocksShouldRunFromWorkEndToWake_data();
    void feierabendBlocksShouldRunFromWorkEndToWake();
    void feierabendBlockCacheShouldFollowWhatTheBlocksDependOn_data();
    void feierabendBlockCacheShouldFollowWhatTheBlocksDependOn();
    void handoffBlockShouldBeTheBreakRunningOrWithinTheLead_data();
    void handoffBlockShouldBeTheBreakRunningOrWithinTheLead();
};

void TransitionPolicyTest::runningItemShouldBeTheLatestStartedWithTies_data()
{
    QTest::addColumn<QStringList>("plan");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("running");

    // Both blocks are running at 10:10, a until 11:00 and b until 10:30; the one that began later
    // counts.
    QTest::newRow("latest start wins") << QStringList { u"a focus 09:00 120"_s, u"b focus 10:00 30"_s } << u"10:10"_s
                                       << u"b"_s;
    // The other block has the smaller identifier, is fixed and is listed first, so must-do has to
    // outrank all three.
    QTest::newRow("must-do wins a tie") << QStringList { u"a focus 10:00 30 fixed"_s, u"b focus 10:00 30 must"_s }
                                        << u"10:10"_s << u"b"_s;
    // Being fixed beats the smaller identifier, which the other block has.
    QTest::newRow("then fixed") << QStringList { u"a focus 10:00 30"_s, u"b focus 10:00 30 fixed"_s } << u"10:10"_s
                                << u"b"_s;
    // Listed in reverse, so the identifier decides and not the position in the list.
    QTest::newRow("then the smaller identifier")
        << QStringList { u"b focus 10:00 30"_s, u"a focus 10:00 30"_s } << u"10:10"_s << u"a"_s;
    // A block runs from its start up to but not including its end. With no length that stretch is
    // empty, even at its very start.
    QTest::newRow("no length never runs") << QStringList { u"a focus 10:00 0"_s } << u"10:00"_s << QString();
    QTest::newRow("starts now runs") << QStringList { u"a focus 10:00 30"_s } << u"10:00"_s << u"a"_s;
    QTest::newRow("ends now does not") << QStringList { u"a focus 10:00 30"_s } << u"10:30"_s << QString();
    QTest::newRow("done does not") << QStringList { u"a focus 10:00 30 done"_s } << u"10:10"_s << QString();
}

void TransitionPolicyTest::runningItemShouldBeTheLatestStartedWithTies()
{
    QFETCH(QStringList, plan);
    QFETCH(QString, at);
    QFETCH(QString, running);

    // Asks the rule directly, as evaluate gives screens and banners but not the running item
    // itself.
    QCOMPARE(idOf(TransitionPolicy::activeItem(items(plan), wednesday.at(at))), running);
}

void TransitionPolicyTest::bannerShouldAnnounceTheNextBlockWithinTheLead_data()
{
    QTest::addColumn<int>("leadMinutes");
    QTest::addColumn<int>("secondsBefore");
    QTest::addColumn<int>("minutes"); // 0: no banner

    // The minutes are rounded up: 241 s are a little over four minutes and are announced as 5, and
    // 30 s as 1.
    QTest::newRow("4:01 before") << 5 << 241 << 5;
    QTest::newRow("30 s before") << 5 << 30 << 1;
    // The lead itself still counts, 5 * 60 = 300 s, while one second more does not.
    QTest::newRow("exactly the lead") << 5 << 300 << 5;
    QTest::newRow("a second beyond") << 5 << 301 << 0;
    // A block that starts now is no longer ahead, so it gets no banner.
    QTest::newRow("starting now") << 5 << 0 << 0;
    QTest::newRow("switched off") << 0 << 30 << 0;
}

void TransitionPolicyTest::bannerShouldAnnounceTheNextBlockWithinTheLead()
{
    QFETCH(int, leadMinutes);
    QFETCH(int, secondsBefore);
    QFETCH(int, minutes);

    // Two equal starts, with the larger identifier listed first. The banner goes by position in
    // the list, unlike the running item, where the smaller identifier wins.
    const QList<PlanItem> plan = items({ u"b focus 10:00 30"_s, u"a focus 10:00 30"_s });
    TransitionInput input = inputAt(wednesday.at(u"10:00").addSecs(-secondsBefore), plan);
    input.settings.bannerMinutesBefore = leadMinutes;

    const auto banner = TransitionPolicy::evaluate(input).banner;

    // A zero in the minutes column stands for no banner, and then nothing else is compared.
    QCOMPARE(banner.has_value(), minutes > 0);
    if (banner) {
        QCOMPARE(banner->minutes, minutes);
        QCOMPARE(banner->item.id, u"b"_s); // listed first of two equal starts
        // Once b has been acknowledged, the banner must move on to a, which starts at the same
        // time, and not fall silent.
        input.memory.acked.insert(Ack::banner(u"b"_s));
        QCOMPARE(TransitionPolicy::banner(input)->item.id, u"a"_s);
    }
}

void TransitionPolicyTest::lockShouldHoldFromWorkEndToMidnightOfWorkdays_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("workEnd");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("unlockedUntil"); // "": none
    QTest::addColumn<bool>("locked");

    const QDate wed(2026, 3, 4);
    // The same rows run in three zones, one of them not a whole number of hours from UTC, so a
    // lock worked out in UTC or in the zone of the machine would fail here. The zone goes into the
    // row name to keep the names apart.
    for (const QByteArray &zone : { "Europe/Berlin"_ba, "America/Santiago"_ba, "Asia/Kathmandu"_ba }) {
        QTest::addRow("%s 16:59", zone.constData()) << zone << wed << 1020 << u"16:59"_s << QString() << false;
        QTest::addRow("%s 17:00", zone.constData()) << zone << wed << 1020 << u"17:00"_s << QString() << true;
        QTest::addRow("%s 23:59", zone.constData()) << zone << wed << 1020 << u"23:59"_s << QString() << true;
        // Midnight belongs to the next day, Thursday, whose own work end is still to come, so the
        // lock is off.
        QTest::addRow("%s midnight", zone.constData())
            << zone << wed.addDays(1) << 1020 << u"00:00"_s << QString() << false;
        // The unlock ends at its time and does not include it: at 17:19 it still holds, at 17:20
        // the lock is back.
        QTest::addRow("%s unlocked", zone.constData()) << zone << wed << 1020 << u"17:19"_s << u"17:20"_s << false;
        QTest::addRow("%s unlock ran out", zone.constData()) << zone << wed << 1020 << u"17:20"_s << u"17:20"_s << true;
        QTest::addRow("%s Saturday", zone.constData())
            << zone << wed.addDays(3) << 1020 << u"18:00"_s << QString() << false;
    }
    // A work end of 0 or 1440 gives no lock at all, while 1439 still locks the last minute of the
    // day.
    QTest::newRow("work end 0") << "Europe/Berlin"_ba << wed << 0 << u"23:00"_s << QString() << false;
    QTest::newRow("work end 1440") << "Europe/Berlin"_ba << wed << 1440 << u"23:59"_s << QString() << false;
    QTest::newRow("work end 1439") << "Europe/Berlin"_ba << wed << 1439 << u"23:59"_s << QString() << true;
    // Berlin moves its clocks on 29 March: the lock follows the wall clock on either side.
    QTest::newRow("Berlin, Friday before the change")
        << "Europe/Berlin"_ba << QDate(2026, 3, 27) << 1020 << u"17:00"_s << QString() << true;
}

void TransitionPolicyTest::lockShouldHoldFromWorkEndToMidnightOfWorkdays()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(int, workEnd);
    QFETCH(QString, at);
    QFETCH(QString, unlockedUntil);
    QFETCH(bool, locked);

    const LocalDay day(date, zone);
    TransitionInput input = inputAt(day.at(at), {}, day.calendar());
    input.settings.workEnd = workEnd;
    // An empty text leaves the field unset, which means the evening was never unlocked.
    if (!unlockedUntil.isEmpty())
        input.memory.unlockedUntil = day.at(unlockedUntil);

    QCOMPARE(TransitionPolicy::isFeierabendLocked(input), locked);
    const TransitionDecision decision = TransitionPolicy::evaluate(input);
    // While locked, applications are hidden and the check-out screen shows, since this memory
    // holds no check-out. With an empty plan and work end not reached, neither is expected.
    QCOMPARE(decision.hide.has_value(), locked);
    QCOMPARE(kindOf(decision) == OverlayRequest::Kind::Checkout, locked);
}

void TransitionPolicyTest::lockedEveningShouldWalkFromCheckOutToWhyPrompt_data()
{
    QTest::addColumn<bool>("checkedOut");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<bool>("dismissed");
    QTest::addColumn<bool>("returned");
    QTest::addColumn<int>("whyAskedAgo"); // seconds; -1: never
    QTest::addColumn<QString>("screen"); // kind and detail; "" for none, or the running block's screen

    // Without a check-out the check-out screen stays, and the offer to extend is gone once an
    // extension is recorded.
    QTest::newRow("before check-out") << false << false << false << false << -1 << u"checkout canExtend"_s;
    QTest::newRow("extended once") << false << true << false << false << -1 << u"checkout"_s;
    // The evening screen has not been dismissed yet, so it comes before the question why, although
    // the user is already back.
    QTest::newRow("after check-out") << true << false << false << true << -1 << u"feierabend"_s;
    // With the evening screen dismissed and the user away, the lock has no screen of its own, and
    // the block starting at 19:00 shows its start screen instead.
    QTest::newRow("dismissed, still away") << true << false << true << false << -1 << u"blockStart"_s;
    QTest::newRow("dismissed, back at work") << true << false << true << true << -1 << u"whyPrompt"_s;
    // The question may come again after 900 s, a quarter of an hour, counted from when it was last
    // asked; at 899 s the block's start screen is shown.
    QTest::newRow("asked 899 s ago") << true << false << true << true << 899 << u"blockStart"_s;
    QTest::newRow("asked 900 s ago") << true << false << true << true << 900 << u"whyPrompt"_s;
}

void TransitionPolicyTest::lockedEveningShouldWalkFromCheckOutToWhyPrompt()
{
    QFETCH(bool, checkedOut);
    QFETCH(bool, extended);
    QFETCH(bool, dismissed);
    QFETCH(bool, returned);
    QFETCH(int, whyAskedAgo);
    QFETCH(QString, screen);

    const QDateTime now = wednesday.at(u"19:00");
    // The block starts exactly now, so its start screen is ready to appear whenever the lock
    // leaves the overlay free.
    TransitionInput input = inputAt(now, items({ u"cook family 19:00 60"_s }));
    input.settings.sittingLimitMinutes = 1;
    input.sittingSeconds = 7200; // never a sitting guard under the lock
    if (checkedOut)
        input.memory.checkedOutAt = wednesday.at(u"17:05");
    if (extended)
        input.memory.extendedAt = wednesday.at(u"17:00");
    input.memory.feierabendScreenDismissed = dismissed;
    input.returnedToScreen = returned;
    if (whyAskedAgo >= 0)
        input.memory.whyAskedAt = now.addSecs(-whyAskedAgo);
    // Five used jokers are on record for the day, and the hide reason below is expected to carry
    // 0.
    input.history.insert(wednesday.key(), jokersSpent(wednesday.key(), 5));

    const TransitionDecision decision = TransitionPolicy::evaluate(input);

    // The applications stay hidden in each row, whichever screen is on top, even when it is an
    // ordinary block start.
    QCOMPARE(decision.hide, (HideReason { HideReason::Feierabend { 0 } }));
    // A failed QVERIFY leaves the slot, so the payload below is read only when there is an
    // overlay.
    QVERIFY(decision.overlay);
    const OverlayRequest::Payload &payload = decision.overlay->payload;
    // The wording of the row decides the flag: canExtend is expected just when the text ends with
    // it. std::get throws if the payload is of another kind, which fails the row as well.
    if (screen.startsWith(u"checkout"_s))
        QCOMPARE(std::get<OverlayRequest::Checkout>(payload).canExtend, screen.endsWith(u"canExtend"_s));
    else if (screen == u"feierabend"_s)
        QCOMPARE(decision.overlay->kind(), OverlayRequest::Kind::Feierabend);
    else if (screen == u"whyPrompt"_s)
        QCOMPARE(decision.overlay->kind(), OverlayRequest::Kind::WhyPrompt);
    else
        QCOMPARE(decision.overlay->kind(), OverlayRequest::Kind::BlockStart);
}

void TransitionPolicyTest::escalationShouldSendTheUserAwayDuringBreakBlocks_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<double>("sinceStart");
    QTest::addColumn<double>("idle");
    QTest::addColumn<bool>("blockedInFront");
    QTest::addColumn<QString>("acked"); // "", "escalation" or "away"
    QTest::addColumn<int>("seconds"); // 0: no escalation

    const QString pause = u"p pause 10:00 20"_s; // ends 10:20
    QTest::newRow("299 s in") << pause << 299.0 << 0.0 << true << QString() << 0;
    // The screen waits for the first 300 s of the break. Its length is capped at 20 s, although
    // 900 s of the break remain.
    QTest::newRow("300 s in") << pause << 300.0 << 0.0 << true << QString() << 20;
    // Near the end the screen lasts no longer than the break, in whole seconds: 1200 - 1192.1 =
    // 7.9 becomes 7. With 4.9 s left it is no longer worth showing.
    QTest::newRow("7.9 s left") << pause << 1192.1 << 0.0 << true << QString() << 7;
    QTest::newRow("4.9 s left") << pause << 1195.1 << 0.0 << true << QString() << 0;
    // Two minutes without activity count as having left the desk, so there is no one to send away.
    QTest::newRow("idle 120 s") << pause << 600.0 << 120.0 << true << QString() << 0;
    QTest::newRow("idle 119 s") << pause << 600.0 << 119.0 << true << QString() << 20;
    QTest::newRow("other application in front") << pause << 600.0 << 0.0 << false << QString() << 0;
    QTest::newRow("already escalated") << pause << 600.0 << 0.0 << true << u"escalation"_s << 0;
    QTest::newRow("declared away") << pause << 600.0 << 0.0 << true << u"away"_s << 0;
    // A focus block is no break, while body in the next row counts as one just as pause does.
    QTest::newRow("focus block") << u"p focus 10:00 20"_s << 600.0 << 0.0 << true << QString() << 0;
    QTest::newRow("body block") << u"p body 10:00 20"_s << 600.0 << 0.0 << true << QString() << 20;
}

void TransitionPolicyTest::escalationShouldSendTheUserAwayDuringBreakBlocks()
{
    QFETCH(QString, block);
    QFETCH(double, sinceStart);
    QFETCH(double, idle);
    QFETCH(bool, blockedInFront);
    QFETCH(QString, acked);
    QFETCH(int, seconds);

    // The offsets are doubles so that rows can name tenths of a second; QDateTime takes whole
    // milliseconds.
    const QDateTime now = wednesday.at(u"10:00").addMSecs(qint64(sinceStart * 1000));
    TransitionInput input = inputAt(now, items({ block }));
    input.lastActivity = now.addMSecs(-qint64(idle * 1000));
    input.frontmostIsBlocked = blockedInFront;
    input.memory.acked.insert(Ack::overlay(u"p"_s)); // no block-start screen in the way
    if (!acked.isEmpty())
        input.memory.acked.insert(ackOf(acked, u"p"_s));

    const auto overlay = TransitionPolicy::evaluate(input).overlay;

    if (seconds == 0) {
        // Another screen may show in these rows, as the rule under test only says that it is not
        // an escalation.
        QVERIFY(!overlay || overlay->kind() != OverlayRequest::Kind::Escalation);
    } else {
        QVERIFY(overlay);
        const auto escalation = std::get<OverlayRequest::Escalation>(overlay->payload);
        QCOMPARE(escalation.seconds, seconds);
        QCOMPARE(escalation.item.id, u"p"_s);
    }
}

void TransitionPolicyTest::postponeLimitShouldStopBlocksPostponedTooOften_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("acked");
    QTest::addColumn<bool>("screen");

    // The limit is reached with equality: the third of three postponements brings the screen, the
    // second does not.
    QTest::newRow("postponed 3 of 3") << u"t focus 10:00 30 postponed=3"_s << 3 << false << true;
    QTest::newRow("postponed 2 of 3") << u"t focus 10:00 30 postponed=2"_s << 3 << false << false;
    // A must-do is exempt, however often it was postponed, and in the next row a limit of 0 turns
    // the rule off.
    QTest::newRow("must-do") << u"t focus 10:00 30 must postponed=9"_s << 3 << false << false;
    QTest::newRow("limit off") << u"t focus 10:00 30 postponed=9"_s << 0 << false << false;
    QTest::newRow("already shown") << u"t focus 10:00 30 postponed=3"_s << 3 << true << false;
}

void TransitionPolicyTest::postponeLimitShouldStopBlocksPostponedTooOften()
{
    QFETCH(QString, block);
    QFETCH(int, limit);
    QFETCH(bool, acked);
    QFETCH(bool, screen);

    TransitionInput input = inputAt(wednesday.at(u"10:05"), items({ block }));
    input.settings.postponeLimit = limit;
    if (acked)
        input.memory.acked.insert(Ack::postponeLimit(u"t"_s));

    const auto overlay = TransitionPolicy::evaluate(input).overlay;

    // No overlay and an overlay of another kind both count as no postpone screen.
    QCOMPARE(overlay && overlay->kind() == OverlayRequest::Kind::PostponeLimit, screen);
}

void TransitionPolicyTest::blockStartShouldRunForTheScreenTimeOrTheBlock_data()
{
    QTest::addColumn<double>("blockSeconds");
    QTest::addColumn<int>("overlaySeconds");
    QTest::addColumn<double>("sinceStart");
    QTest::addColumn<int>("remaining"); // 0: no screen

    QTest::newRow("at the start") << 600.0 << 8 << 0.0 << 8;
    // 8 - 2.5 = 5.5 s are left and are shown as 6, so the countdown does not reach zero while the
    // screen is still up.
    QTest::newRow("rounded up") << 600.0 << 8 << 2.5 << 6;
    QTest::newRow("time is up") << 600.0 << 8 << 8.0 << 0;
    // The shorter of block and screen time counts: 5 - 4 = 1 s is left, not 8 - 4. At 5.0 the
    // block is over and so is its screen.
    QTest::newRow("5-second block, first seconds") << 5.0 << 8 << 4.0 << 1;
    QTest::newRow("5-second block, over") << 5.0 << 8 << 5.0 << 0;
    QTest::newRow("switched off") << 600.0 << 0 << 0.0 << 0;
}

void TransitionPolicyTest::blockStartShouldRunForTheScreenTimeOrTheBlock()
{
    QFETCH(double, blockSeconds);
    QFETCH(int, overlaySeconds);
    QFETCH(double, sinceStart);
    QFETCH(int, remaining);

    // The spec counts in minutes, so the length is left at 0 here and then set in seconds to
    // whatever the row needs.
    PlanItem block = item(u"b focus 10:00 0"_s);
    block.duration = blockSeconds;
    TransitionInput input = inputAt(wednesday.at(u"10:00").addMSecs(qint64(sinceStart * 1000)), { block });
    input.settings.overlaySeconds = overlaySeconds;

    const auto overlay = TransitionPolicy::evaluate(input).overlay;

    QCOMPARE(overlay.has_value(), remaining > 0);
    if (overlay) {
        const auto info = std::get<BlockStartInfo>(overlay->payload);
        QCOMPARE(info.secondsRemaining, remaining);
        // The total stays at the setting even where the block is shorter: the row with the
        // 5-second block expects 8 here and 1 remaining.
        QCOMPARE(info.totalSeconds, overlaySeconds);
        // An acknowledged start screen must not come back within its time, and nothing else may
        // take its place.
        input.memory.acked.insert(Ack::overlay(u"b"_s));
        QVERIFY(!TransitionPolicy::evaluate(input).overlay);
    }
}

void TransitionPolicyTest::blockStartShouldNameTheBlocksAround()
{
    // The list is out of time order on purpose: prev comes after done, and later comes before
    // soon, so the neighbours have to be found by their times. At 11:00 soon and twin tie, and
    // soon is the one expected.
    const QList<PlanItem> plan
        = items({ u"old focus 09:00 29"_s, u"done focus 09:40 19 done"_s, u"prev focus 09:30 20"_s,
            u"now focus 10:00 30"_s, u"later focus 12:00 30"_s, u"soon focus 11:00 30"_s, u"twin focus 11:00 10"_s });
    const auto overlay = TransitionPolicy::evaluate(inputAt(wednesday.at(u"10:00"), plan)).overlay;

    const auto info = std::get<BlockStartInfo>(overlay->payload);
    QCOMPARE(info.item.id, u"now"_s);
    QCOMPARE(idOf(info.previous), u"prev"_s); // ended 09:50; "old" ended 31 minutes ago, "done" is done
    QCOMPARE(idOf(info.next), u"soon"_s);
}

void TransitionPolicyTest::sittingGuardShouldComeAfterTheLimit_data()
{
    QTest::addColumn<int>("limitMinutes");
    QTest::addColumn<double>("sitting");
    QTest::addColumn<bool>("blockedInFront");
    QTest::addColumn<int>("snoozedFor"); // seconds from now; 0: no snooze
    QTest::addColumn<bool>("onBreak");
    QTest::addColumn<bool>("screen");

    // 90 * 60 = 5400 s is the limit, and reaching it is enough.
    QTest::newRow("at the limit") << 90 << 5400.7 << true << 0 << false << true;
    QTest::newRow("below") << 90 << 5399.0 << true << 0 << false << false;
    QTest::newRow("switched off") << 0 << 99999.0 << true << 0 << false << false;
    // Sitting time alone brings no screen; a blocked application has to be in front.
    QTest::newRow("other application") << 90 << 6000.0 << false << 0 << false << false;
    QTest::newRow("snoozed") << 90 << 6000.0 << true << 60 << false << false;
    // A negative value puts the end of the snooze one second into the past, and an expired snooze
    // counts as none.
    QTest::newRow("snooze ran out") << 90 << 6000.0 << true << -1 << false << true;
    // A sitting break is already under way and hiding applications, so asking for one again would
    // be pointless.
    QTest::newRow("while hiding") << 90 << 6000.0 << true << 0 << true << false;
}

void TransitionPolicyTest::sittingGuardShouldComeAfterTheLimit()
{
    QFETCH(int, limitMinutes);
    QFETCH(double, sitting);
    QFETCH(bool, blockedInFront);
    QFETCH(int, snoozedFor);
    QFETCH(bool, onBreak);
    QFETCH(bool, screen);

    const QDateTime now = wednesday.at(u"11:00");
    // With an empty plan in the middle of a workday no other rule has a screen to show, so any
    // overlay must be the sitting guard.
    TransitionInput input = inputAt(now);
    input.settings.sittingLimitMinutes = limitMinutes;
    input.sittingSeconds = sitting;
    // One segment with the whole sitting time, expected to reach the screen unchanged.
    input.sittingSegments = { { u"code"_s, sitting } };
    input.frontmostIsBlocked = blockedInFront;
    if (snoozedFor != 0)
        input.memory.sittingSnoozedUntil = now.addSecs(snoozedFor);
    if (onBreak)
        input.memory.breakUntil = now.addSecs(300);

    const auto overlay = TransitionPolicy::evaluate(input).overlay;

    QCOMPARE(overlay.has_value(), screen);
    // The seconds are cut to whole ones, so 5400.7 is expected as 5400.
    if (overlay)
        QCOMPARE(std::get<SittingInfo>(overlay->payload), (SittingInfo { int(sitting), input.sittingSegments }));
}

void TransitionPolicyTest::hidingShouldFollowLockHardModeAndBreak_data()
{
    QTest::addColumn<bool>("hardMode");
    QTest::addColumn<QString>("acked"); // escalation, escalation+away, or ""
    QTest::addColumn<bool>("onBreak");
    QTest::addColumn<QString>("hide"); // "", "hardMode", "sittingBreak"

    // Hard mode does not hide from the start of a break; the escalation for this block must have
    // been shown first, as the fourth row confirms.
    QTest::newRow("hard mode after an escalation") << true << u"escalation"_s << false << u"hardMode"_s;
    // Declaring oneself away lifts the hiding even after an escalation.
    QTest::newRow("hard mode, declared away") << true << u"escalation away"_s << false << QString();
    QTest::newRow("hard mode off") << false << u"escalation"_s << false << QString();
    QTest::newRow("hard mode, no escalation") << true << QString() << false << QString();
    // The sitting break hides on its own, with hard mode off and no ack.
    QTest::newRow("sitting break") << false << QString() << true << u"sittingBreak"_s;
    // Both reasons hold, and only one can be reported: the block in hard mode goes before the
    // sitting break.
    QTest::newRow("hard mode comes first") << true << u"escalation"_s << true << u"hardMode"_s;
}

void TransitionPolicyTest::hidingShouldFollowLockHardModeAndBreak()
{
    QFETCH(bool, hardMode);
    QFETCH(QString, acked);
    QFETCH(bool, onBreak);
    QFETCH(QString, hide);

    const QDateTime now = wednesday.at(u"12:10");
    // At 12:10 the lunch is ten minutes in, so it is the running break that the acks refer to.
    TransitionInput input = inputAt(now, items({ u"lunch family 12:00 60"_s }));
    input.settings.hardMode = hardMode;
    // A row can name several acks. Empty parts are skipped, so an empty text adds none instead of
    // one without a kind.
    for (const QString &kind : acked.split(u' ', Qt::SkipEmptyParts))
        input.memory.acked.insert(ackOf(kind, u"lunch"_s));
    if (onBreak)
        input.memory.breakUntil = now.addSecs(60);

    const auto reason = TransitionPolicy::evaluate(input).hide;

    // The empty text means that nothing hides. Otherwise std::get also checks the kind, as it
    // throws for any other reason.
    if (hide.isEmpty())
        QVERIFY(!reason);
    else if (hide == u"hardMode"_s)
        QCOMPARE(std::get<HideReason::HardMode>(reason->reason).item.id, u"lunch"_s);
    else
        QCOMPARE(std::get<HideReason::SittingBreak>(reason->reason).until, now.addSecs(60));
}

void TransitionPolicyTest::feierabendScreenShouldSummariseToday()
{
    // Done are a and f. Open and still to come are b, c, d and e, listed so that neither the order
    // of the list nor that of the identifiers is the order of their starts.
    QList<PlanItem> plan = items({ u"a focus 09:00 30 done"_s, u"b focus 18:30 30"_s, u"c body 18:00 30"_s,
        u"d focus 19:00 30"_s, u"e focus 18:00 30"_s, u"f focus 18:00 30 done"_s });
    plan.append(item(u"tomorrow focus 09:00 30"_s, LocalDay(QDate(2026, 3, 5))));
    // A routine moved to tomorrow is skipped and a reminder-like zero-length item is no block:
    // neither is one of today's blocks, as the day window counts them.
    plan.append(item(u"moved body 10:00 20 skipped"_s));
    plan.append(item(u"note focus 11:00 0"_s));
    // It is past work end and the user has checked out without dismissing anything, which is the
    // state in which the evening screen appears.
    TransitionInput input = inputAt(wednesday.at(u"17:30"), plan);
    input.memory.checkedOutAt = wednesday.at(u"17:10");
    input.settings.jokersPerDay = 3;
    input.settings.jokerMinutes = 20;
    input.history.insert(wednesday.key(), jokersSpent(wednesday.key(), 1));

    // Takes the summary straight from the decision, so the test also covers that evaluate picks
    // the evening screen.
    const auto info = std::get<FeierabendInfo>(TransitionPolicy::evaluate(input).overlay->payload);

    QStringList evening;
    for (const PlanItem &item : info.evening)
        evening.append(item.id);
    // Sorted by start and cut after three: c and e at 18:00, then b at 18:30. The block d at 19:00
    // no longer fits, and f is left out as it is done.
    QCOMPARE(evening, (QStringList { u"c"_s, u"e"_s, u"b"_s }));
    QCOMPARE(info.doneCount, 2);
    // The six are a to f. Tomorrow's block, the skipped one and the one without length do not
    // count.
    QCOMPARE(info.totalCount, 6);
    // Three jokers a day less the one on record leaves two.
    QCOMPARE(info.jokersRemaining, 2);
    QCOMPARE(info.jokersTotal, 3);
    QCOMPARE(info.jokerMinutes, 20);
}

void TransitionPolicyTest::feierabendBlocksShouldRunFromWorkEndToWake_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QList<int>>("workdays");
    QTest::addColumn<int>("workEnd");
    QTest::addColumn<QStringList>("blocks"); // "id hours"

    // Days are numbered from Sunday as 1, so 2 to 6 are Monday to Friday and 7 is Saturday.
    const QList<int> weekdays { 2, 3, 4, 5, 6 };
    // The evening begun the day before is returned along with today's, as it reaches into this
    // morning: 17:00 to 06:30 is 13.5 hours.
    QTest::newRow("Wednesday") << QDate(2026, 3, 4) << weekdays << 1020
                               << QStringList { u"feierabend@2026-03-03 13.5"_s, u"feierabend@2026-03-04 13.5"_s };
    // Sunday is no workday, so no evening reaches into Monday; on Saturday it is the other way
    // round and Friday's is the one left.
    QTest::newRow("Monday") << QDate(2026, 3, 2) << weekdays << 1020 << QStringList { u"feierabend@2026-03-02 13.5"_s };
    QTest::newRow("Saturday") << QDate(2026, 3, 7) << weekdays << 1020
                              << QStringList { u"feierabend@2026-03-06 13.5"_s };
    // The clocks go forward in the night after Saturday 28 March and back after Saturday 24 October.
    QTest::newRow("spring night, Saturday worked") << QDate(2026, 3, 29) << QList<int> { 2, 3, 4, 5, 6, 7 } << 1020
                                                   << QStringList { u"feierabend@2026-03-28 12.5"_s };
    QTest::newRow("autumn night, Saturday worked") << QDate(2026, 10, 25) << QList<int> { 2, 3, 4, 5, 6, 7 } << 1020
                                                   << QStringList { u"feierabend@2026-10-24 14.5"_s };
    // As with the lock, a work end at either edge of the day means there is no evening.
    QTest::newRow("work end 0") << QDate(2026, 3, 4) << weekdays << 0 << QStringList {};
    QTest::newRow("work end 1440") << QDate(2026, 3, 4) << weekdays << 1440 << QStringList {};
}

void TransitionPolicyTest::feierabendBlocksShouldRunFromWorkEndToWake()
{
    QFETCH(QDate, date);
    QFETCH(QList<int>, workdays);
    QFETCH(int, workEnd);
    QFETCH(QStringList, blocks);

    const LocalDay day(date);
    DaySettings settings;
    settings.workdays = QSet<int>(workdays.begin(), workdays.end());
    settings.workEnd = workEnd;

    QStringList found;
    for (const PlanItem &block : TransitionPolicy::feierabendBlocks(day.at(u"10:00"), settings, day.calendar())) {
        // The duration is in seconds, so 48600 / 3600 is written as 13.5 behind the identifier.
        found.append(u"%1 %2"_s.arg(block.id).arg(block.duration / 3600));
        // The identifier holds the date the evening began, after the eleven characters of
        // feierabend@. For the earlier of two blocks that is yesterday, not the date of the row.
        const QDate blockDay = QDate::fromString(block.id.mid(11), Qt::ISODate);
        // The start has to be the work end by the wall clock, also on the days around a clock
        // change.
        QCOMPARE(day.calendar().minuteOfDay(block.start), workEnd);
        QCOMPARE(block.category, Category::Pause);
        QCOMPARE(block.title, u"Feierabend"_s);
        // The hand-off flow's own evening is the same stretch.
        const auto handoff = FeierabendHandoffs::blockOf(blockDay, settings, day.calendar());
        QCOMPARE(handoff->start, block.start);
        // Adds elapsed seconds to the start, so both ways of finding the end must agree on nights
        // with a clock change too.
        QCOMPARE(handoff->end, block.start.addSecs(qint64(block.duration)));
    }
    // Compared after the loop, so that a missing or an extra block is noticed as well.
    QCOMPARE(found, blocks);
}

// Each row names one change made between two calls to the same cache. The first leaves the day the
// same, and the others alter something the blocks are built from.
void TransitionPolicyTest::feierabendBlockCacheShouldFollowWhatTheBlocksDependOn_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("later the same day") << u"later"_s;
    QTest::newRow("the next day") << u"next day"_s;
    QTest::newRow("another work end") << u"work end"_s;
    QTest::newRow("another time zone") << u"zone"_s;
    QTest::newRow("another language") << u"language"_s;
}

// After any change the kept blocks are those built anew.
void TransitionPolicyTest::feierabendBlockCacheShouldFollowWhatTheBlocksDependOn()
{
    QFETCH(QString, change);
    DaySettings settings;
    settings.workdays = { 2, 3, 4, 5, 6 };
    settings.workEnd = 1020;
    QDateTime now = wednesday.at(u"10:00");
    Calendar calendar = wednesday.calendar();
    TextLookup texts = CoreTexts::germanDefault;
    FeierabendBlockCache cache;
    // Fills the cache before anything changes; without this call the later one would find it empty
    // and could not return stale blocks. It also shows that leaving out the texts gives the German
    // ones.
    QCOMPARE(cache.around(now, settings, calendar, texts), TransitionPolicy::feierabendBlocks(now, settings, calendar));

    if (change == u"later"_s)
        now = wednesday.at(u"18:30");
    else if (change == u"next day"_s)
        now = now.addDays(1);
    else if (change == u"work end"_s)
        settings.workEnd = 960;
    else if (change == u"zone"_s)
        calendar = Calendar(QTimeZone("Asia/Kathmandu"));
    else
        texts = [](const QString &, const QString &) { return u"End of work"_s; };
    const QList<PlanItem> fresh = TransitionPolicy::feierabendBlocks(now, settings, calendar, texts);
    // The expected blocks are built from the same four changed values, so a cache that overlooked
    // one of them would differ here.
    QCOMPARE(cache.around(now, settings, calendar, texts), fresh);
    // Two empty lists would be equal as well and would prove nothing.
    QVERIFY(!fresh.isEmpty());
}

void TransitionPolicyTest::handoffBlockShouldBeTheBreakRunningOrWithinTheLead_data()
{
    QTest::addColumn<QStringList>("plan");
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("leadMinutes");
    QTest::addColumn<QString>("block");

    // Six minutes ahead lies within a lead of 10 but not within one of 5, as the next row shows.
    QTest::newRow("6 min ahead, lead 10") << QStringList { u"walk family 10:06 30"_s } << u"10:00"_s << 10 << u"walk"_s;
    QTest::newRow("6 min ahead, lead 5") << QStringList { u"walk family 10:06 30"_s } << u"10:00"_s << 5 << QString();
    // The lead is held between 5 and 10 minutes, so hand-offs are asked for even with the banner
    // switched off.
    QTest::newRow("lead 0 still gives 5 min")
        << QStringList { u"walk family 10:05 30"_s } << u"10:00"_s << 0 << u"walk"_s;
    QTest::newRow("lead 8") << QStringList { u"walk family 10:08 30"_s } << u"10:00"_s << 8 << u"walk"_s;
    // A setting of 30 counts as 10, and the break starts in 11 minutes.
    QTest::newRow("lead capped at 10 min")
        << QStringList { u"walk family 10:11 30"_s } << u"10:00"_s << 30 << QString();
    QTest::newRow("running until its end") << QStringList { u"walk family 10:00 30"_s } << u"10:29"_s << 5 << u"walk"_s;
    // Both qualify, one running and one four minutes ahead. The earlier start wins, although it is
    // listed second.
    QTest::newRow("earlier running break wins")
        << QStringList { u"walk family 10:05 30"_s, u"gym body 09:30 60"_s } << u"10:01"_s << 5 << u"gym"_s;
    QTest::newRow("equal starts: smaller identifier")
        << QStringList { u"b pause 10:03 30"_s, u"a pause 10:03 30"_s } << u"10:00"_s << 5 << u"a"_s;
    // All four start a minute ahead, well within the lead, so only what they are can rule them
    // out. The first is a break like any other except for its identifier, which begins with rest:.
    QTest::newRow("never a sick-day rest, an empty or done break, or focus") << QStringList {
        u"rest:1 pause 10:01 30"_s, u"nap pause 10:01 0"_s, u"gym body 10:01 30 done"_s, u"work focus 10:01 30"_s
    } << u"10:00"_s << 5 << QString();
    // The evening blocks take part without being in the plan: the plan is empty here, and the
    // evening is found from the settings.
    QTest::newRow("evening ahead") << QStringList {} << u"16:55"_s << 10 << u"feierabend@2026-03-04"_s;
    // The tea runs until 17:02 and overlaps the start of the evening, but it began first.
    QTest::newRow("plan break before the evening")
        << QStringList { u"tea pause 16:52 10"_s } << u"16:55"_s << 10 << u"tea"_s;
    QTest::newRow("yesterday's evening over at 09:00") << QStringList {} << u"09:00"_s << 10 << QString();
    // At 06:20 the evening of the day before still has ten minutes to go. It began long before the
    // stretching at 06:25, so it wins by the same rule of the earlier start.
    QTest::newRow("yesterday's evening before wake wins")
        << QStringList { u"stretch pause 06:25 10"_s } << u"06:20"_s << 10 << u"feierabend@2026-03-03"_s;
}

void TransitionPolicyTest::handoffBlockShouldBeTheBreakRunningOrWithinTheLead()
{
    QFETCH(QStringList, plan);
    QFETCH(QString, at);
    QFETCH(int, leadMinutes);
    QFETCH(QString, block);

    DaySettings settings;
    // The hand-off lead comes from the banner setting; the remaining settings keep their defaults,
    // which the evening rows rely on.
    settings.bannerMinutesBefore = leadMinutes;

    const auto found = TransitionPolicy::handoffBlock(items(plan), wednesday.at(at), settings, wednesday.calendar());

    QCOMPARE(idOf(found), block);
}

} // namespace tst_transitionpolicy

// Runs the slots without creating an application object, so nothing reached from here may depend
// on one, such as an event loop.
QTEST_APPLESS_MAIN(tst_transitionpolicy::TransitionPolicyTest)
#include "tst_transitionpolicy.moc"
