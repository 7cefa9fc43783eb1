#include "InstanceLock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_instancelock {

// The lock that keeps a second program off the same data folder, on a real file: another holder
// (another open of the file, as another process makes) is refused until the first lets go, and a
// program the holder started does not keep it after the holder is gone.
class TestInstanceLock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    QString lockPath() const { return m_folder.filePath(u"data/Kolvexa/instance.lock"_s); }

private Q_SLOTS:
    void shouldRefuseASecondHolderUntilTheFirstLetsGo()
    {
        auto first = std::make_unique<InstanceLock>(lockPath());
        QCOMPARE(first->acquire(), InstanceLock::Outcome::Held);

        InstanceLock second(lockPath());
        QCOMPARE(second.acquire(), InstanceLock::Outcome::Taken);

        first.reset();
        QCOMPARE(second.acquire(), InstanceLock::Outcome::Held);
    }

    void shouldNotLeaveTheLockToAProgramItStarted()
    {
        // given a holder that started a long-running program (a terminal, an agent)
        auto holder = std::make_unique<InstanceLock>(lockPath());
        QCOMPARE(holder->acquire(), InstanceLock::Outcome::Held);
        QProcess child;
        child.start(u"sleep"_s, { u"600"_s });
        QVERIFY(child.waitForStarted());

        // when the holder ends, the next start gets the lock though the program still runs
        holder.reset();
        InstanceLock next(lockPath());
        QCOMPARE(next.acquire(), InstanceLock::Outcome::Held);
        QCOMPARE(child.state(), QProcess::Running);

        child.kill();
        child.waitForFinished();
    }
};

} // namespace tst_instancelock

QTEST_GUILESS_MAIN(tst_instancelock::TestInstanceLock)
#include "tst_instancelock.moc"
