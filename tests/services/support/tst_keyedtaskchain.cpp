/*
 * Runs operations through KeyedTaskChain and checks their order: operations under one key follow
 * each other, while different keys overlap. Those made by noting() append to a shared list of
 * events, and a Gate holds one at a chosen point, so the list can be compared while that operation
 * is suspended. Nothing starts inside run() itself; the event loop has to turn first. That is why
 * the tests wait with the QTRY macros or QCoro::waitFor before they look at the events.
 */
#include "support/KeyedTaskChain.h"

#include <QCoroSignal>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tst_keyedtaskchain {

namespace {

// Holds an operation until the test opens it.
class Gate : public QObject
{
    Q_OBJECT
public:
    bool isOpen = false;
    void open()
    {
        // The flag is set before the signal, so code resumed by the signal, or reaching the gate
        // later, already finds it open.
        isOpen = true;
        Q_EMIT opened();
    }
    QCoro::Task<void> passed()
    {
        // The signal is not stored: an operation that arrives after open() would wait forever
        // without this check.
        if (!isOpen)
            co_await qCoro(this, &Gate::opened);
    }
Q_SIGNALS:
    void opened();
};

// An operation that notes its start, waits at the gate (if any) and notes its end.
KeyedTaskChain::Operation noting(QStringList &events, const QString &name, Gate *gate = nullptr)
{
    // Only the list is captured by reference, so it must outlive the operation, as must the gate
    // behind the pointer. The captures live in the lambda object, not in the coroutine frame, so
    // the lambda has to be kept until the task has ended.
    return [&events, name, gate]() -> QCoro::Task<void> {
        events << name + u" start"_s;
        if (gate)
            co_await gate->passed();
        events << name + u" end"_s;
    };
}

} // namespace

class TestKeyedTaskChain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldRunOneOperationLaterAndThenForgetTheKey()
    {
        KeyedTaskChain chain;
        QStringList events;

        chain.run(u"A"_s, noting(events, u"A1"_s));

        QVERIFY(events.isEmpty()); // not inside run()
        QCOMPARE(chain.pendingID(u"A"_s), std::optional<quint64>(1));
        QTRY_COMPARE(events, (QStringList { u"A1 start"_s, u"A1 end"_s }));
        // The key may be forgotten slightly after the last event is noted, hence a second wait.
        QTRY_VERIFY(!chain.pendingID(u"A"_s));
    }

    void shouldRunOperationsOfOneKeyStrictlyInOrder()
    {
        KeyedTaskChain chain;
        QStringList events;
        Gate gate1, gate2, gate3;

        chain.run(u"A"_s, noting(events, u"A1"_s, &gate1));
        chain.run(u"A"_s, noting(events, u"A2"_s, &gate2));
        chain.run(u"A"_s, noting(events, u"A3"_s, &gate3));

        QTRY_COMPARE(events, QStringList { u"A1 start"_s });
        gate1.open();
        // Three events mean A1 start, A1 end and A2 start; A3 must not have begun.
        QTRY_COMPARE(events.size(), 3);
        QCOMPARE(events.last(), u"A2 start"_s);
        // The number is that of the latest call, not of the running operation: A2 runs, yet 3 is
        // reported.
        QCOMPARE(chain.pendingID(u"A"_s), std::optional<quint64>(3));
        gate2.open();
        QTRY_COMPARE(events.size(), 5);
        // The end of A2 must not clear the key, because a later call is still under way.
        QCOMPARE(chain.pendingID(u"A"_s), std::optional<quint64>(3));
        gate3.open();
        QTRY_VERIFY(!chain.pendingID(u"A"_s));
        QCOMPARE(events,
            (QStringList { u"A1 start"_s, u"A1 end"_s, u"A2 start"_s, u"A2 end"_s, u"A3 start"_s, u"A3 end"_s }));
    }

    void shouldNotMakeOtherKeysWait()
    {
        KeyedTaskChain chain;
        QStringList events;
        Gate gateA;

        chain.run(u"A"_s, noting(events, u"A"_s, &gateA));
        chain.run(u"B"_s, noting(events, u"B"_s));

        // B ends while A is still held at its gate.
        QTRY_COMPARE(events, (QStringList { u"A start"_s, u"B start"_s, u"B end"_s }));
        QVERIFY(!chain.pendingID(u"B"_s));
        QVERIFY(chain.pendingID(u"A"_s));
        gateA.open();
        QTRY_VERIFY(!chain.pendingID(u"A"_s));
    }

    void shouldRunACallMadeFromInsideAnOperationAfterThatOperation()
    {
        KeyedTaskChain chain;
        QStringList events;
        Gate gate;

        chain.run(u"A"_s, [&]() -> QCoro::Task<void> {
            events << u"A1 start"_s;
            // The returned task is dropped on purpose of order: awaiting it here would deadlock,
            // since A2 waits for A1 to end and A1 would wait for A2.
            chain.run(u"A"_s, noting(events, u"A2"_s));
            co_await gate.passed();
            events << u"A1 end"_s;
        });
        QTRY_COMPARE(events, QStringList { u"A1 start"_s });
        gate.open();

        QTRY_COMPARE(events, (QStringList { u"A1 start"_s, u"A1 end"_s, u"A2 start"_s, u"A2 end"_s }));
        QTRY_VERIFY(!chain.pendingID(u"A"_s));
    }

    void shouldNumberCallsAcrossAllKeysFromOne()
    {
        KeyedTaskChain chain;
        QStringList events;

        chain.run(u"A"_s, noting(events, u"A1"_s));
        QCOMPARE(chain.pendingID(u"A"_s), std::optional<quint64>(1));
        chain.run(u"B"_s, noting(events, u"B1"_s));
        QCOMPARE(chain.pendingID(u"B"_s), std::optional<quint64>(2));
        chain.run(u"A"_s, noting(events, u"A2"_s));
        QCOMPARE(chain.pendingID(u"A"_s), std::optional<quint64>(3));

        // Three operations with two events each; waiting for all six lets them finish before the
        // list they write to goes away.
        QTRY_COMPARE(events.size(), 6);
    }

    void shouldLetTheCallerAwaitItsOperation()
    {
        KeyedTaskChain chain;
        QStringList events;
        Gate gate;
        chain.run(u"A"_s, noting(events, u"A1"_s, &gate));
        // waitFor() below blocks this function, so the gate has to be opened from the event loop
        // that it runs.
        QTimer::singleShot(0, &gate, &Gate::open);

        QCoro::waitFor(chain.run(u"A"_s, noting(events, u"A2"_s)));

        // A plain comparison is enough, as the awaited task ends only after A2 has.
        QCOMPARE(events, (QStringList { u"A1 start"_s, u"A1 end"_s, u"A2 start"_s, u"A2 end"_s }));
    }

    void shouldGoOnAfterAnOperationThatThrows()
    {
        KeyedTaskChain chain;
        QStringList events;
        // Has to be registered before the warning is logged; the test also fails if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, "an operation under \"A\" failed: broken");

        chain.run(u"A"_s, []() -> QCoro::Task<void> {
            throw std::runtime_error("broken");
            // Never reached, but it makes the lambda a coroutine, so the exception lands in the
            // task instead of leaving the call.
            co_return;
        });
        chain.run(u"A"_s, noting(events, u"A2"_s));

        QTRY_COMPARE(events, (QStringList { u"A2 start"_s, u"A2 end"_s }));
    }

    void shouldStillRunPendingWorkInOrderAfterTheChainIsGone()
    {
        QStringList events;
        Gate gate;
        {
            // The chain dies before the event loop turns, so neither operation has started by
            // then. The list and the gate stay outside this scope because both operations still
            // use them.
            KeyedTaskChain chain;
            chain.run(u"A"_s, noting(events, u"A1"_s, &gate));
            chain.run(u"A"_s, noting(events, u"A2"_s));
        }
        QTRY_COMPARE(events, QStringList { u"A1 start"_s });

        gate.open();

        QTRY_COMPARE(events, (QStringList { u"A1 start"_s, u"A1 end"_s, u"A2 start"_s, u"A2 end"_s }));
    }
};

} // namespace tst_keyedtaskchain

QTEST_GUILESS_MAIN(tst_keyedtaskchain::TestKeyedTaskChain)
#include "tst_keyedtaskchain.moc"
