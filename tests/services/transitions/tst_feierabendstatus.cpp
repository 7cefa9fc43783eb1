// The shared lock status: which hiding sets which part, and that only changes notify.

#include "transitions/FeierabendStatus.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_feierabendstatus {

namespace {

const QDateTime blockStart(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc());

// The number given here is what jokersRemaining() reports once the reason is applied.
HideReason feierabend(int jokers)
{
    return { HideReason::Feierabend { jokers } };
}

// A block from 12:00 lasting 3600 seconds, so hard mode should hold until 13:00.
HideReason hardMode()
{
    PlanItem item;
    item.id = u"lunch"_s;
    item.start = blockStart;
    item.duration = 3600;
    return { HideReason::HardMode { item } };
}

} // namespace

class FeierabendStatusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldFollowTheHidingAndNotifyOnlyOnChange();
};

void FeierabendStatusTest::shouldFollowTheHidingAndNotifyOnlyOnChange()
{
    FeierabendStatus status(nullptr);
    // The spies are never cleared, so each count below is the total since the start of the test.
    QSignalSpy lockChanges(&status, &FeierabendStatus::lockChanged);
    QSignalSpy hardModeChanges(&status, &FeierabendStatus::hardModeUntilChanged);
    QVERIFY(!status.lock() && !status.hardModeUntil());

    status.apply(hardMode(), 2);
    QCOMPARE(status.hardModeUntil(), blockStart.addSecs(3600));
    QCOMPARE(hardModeChanges.count(), 1);

    // Straight from the hard-mode block into the lock: both change in one step.
    status.apply(feierabend(2), 2);
    QCOMPARE(status.lock(), (FeierabendStatus::Lock { 2, 2 }));
    QVERIFY(!status.hardModeUntil());
    QCOMPARE(lockChanges.count(), 1);
    // Two changes so far: the end time was set, then removed by the lock.
    QCOMPARE(hardModeChanges.count(), 2);

    // The same lock again must stay silent.
    status.apply(feierabend(2), 2);
    QCOMPARE(lockChanges.count(), 1);

    status.apply(feierabend(1), 2); // a joker spent
    // Still locked, but with a different number of jokers, which counts as a change.
    QCOMPARE(status.jokersRemaining(), 1);
    QCOMPARE(lockChanges.count(), 2);

    // A sitting break is neither a lock nor hard mode. It removes the lock, which notifies, while
    // the hard-mode end was already empty and its count stays at 2.
    status.apply(HideReason { HideReason::SittingBreak { blockStart } }, 2);
    QVERIFY(!status.locked() && !status.hardModeUntil());
    QCOMPARE(lockChanges.count(), 3);
    QCOMPARE(hardModeChanges.count(), 2);

    // Nothing is left to remove, so no signal follows.
    status.apply(std::nullopt, 2);
    QCOMPARE(lockChanges.count(), 3);
}

} // namespace tst_feierabendstatus

QTEST_GUILESS_MAIN(tst_feierabendstatus::FeierabendStatusTest)
#include "tst_feierabendstatus.moc"
