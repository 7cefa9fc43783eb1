// The keyring's contract. Built twice: against a real gnome-keyring that the test starts on a
// bus of its own (KOLVEXA_REAL_KEYRING), and against the fake the other services' tests use, so
// the fake cannot drift from what the keyring really does.

#include "FakeSecretStore.h"
#include "PrivateKeyring.h"
#include "secrets/Keychain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString secretOf(SecretStore &store, const QString &account)
{
    const auto lookup = QCoro::waitFor(store.lookup(account));
    if (lookup.failure)
        qWarning("lookup failed: %s", qPrintable(lookup.failure->message));
    return lookup.secret.value_or(u"<none>"_s);
}

} // namespace

// One store serves all the tests, and what a test writes stays there for the later ones. Each test
// therefore uses account names of its own, and a new test should do the same.
class TestSecretStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
#ifdef KOLVEXA_REAL_KEYRING
        // A skip in initTestCase skips all the tests of the class, so a machine without the daemon
        // reports no failures.
        if (PrivateKeyring::program().isEmpty())
            QSKIP("gnome-keyring-daemon is not installed");
        // The keyring has to run before the Keychain is made. An empty text means that it started.
        const QString failure = m_keyring.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_store = std::make_unique<Keychain>();
#else
        m_store = std::make_unique<FakeSecretStore>();
#endif
    }

    void cleanupTestCase()
    {
        // The reverse of the setup: the store goes before the keyring it talks to.
        m_store.reset();
#ifdef KOLVEXA_REAL_KEYRING
        // The last test has already stopped the keyring when it ran, so stop must bear a second
        // call.
        m_keyring.stop();
#endif
    }

    void shouldAddThenReplaceTheValueOfAnAccount()
    {
        // The value comes first and the account second. Both are strings, so swapping them still
        // compiles. No value in the answer means success.
        QCOMPARE(QCoro::waitFor(m_store->set(u"one"_s, u"llm-replace"_s)), std::nullopt);
        QCOMPARE(secretOf(*m_store, u"llm-replace"_s), u"one"_s);

        QCOMPARE(QCoro::waitFor(m_store->set(u"two"_s, u"llm-replace"_s)), std::nullopt);

        QCOMPARE(secretOf(*m_store, u"llm-replace"_s), u"two"_s);
    }

    void shouldGiveNothingAndNoFailureForAnUnknownAccount()
    {
        const auto lookup = QCoro::waitFor(m_store->lookup(u"never-written"_s));

        QVERIFY(!lookup.secret);
        QVERIFY(!lookup.failure);
    }

    void shouldReadAnEmptyValueAsNoSecret()
    {
        // Storing an empty value succeeds, yet it reads back just like an account that was never
        // written.
        QCOMPARE(QCoro::waitFor(m_store->set(QString(), u"llm-empty"_s)), std::nullopt);

        const auto lookup = QCoro::waitFor(m_store->lookup(u"llm-empty"_s));

        QVERIFY(!lookup.secret);
        QVERIFY(!lookup.failure);
    }

    void shouldKeepTextThatIsNotAscii()
    {
        // The text mixes Latin letters, a dash, a CJK character and U+1F511, which takes two
        // UTF-16 units in a QString. An 8-bit encoding such as Latin-1 would lose part of it.
        const QString secret = u"pässwört \U0001F511 – 鍵"_s;
        QCOMPARE(QCoro::waitFor(m_store->set(secret, u"yarvo-token"_s)), std::nullopt);

        QCOMPARE(secretOf(*m_store, u"yarvo-token"_s), secret);
    }

    void shouldRemoveAnAccountAndIgnoreAMissingOne()
    {
        QCOMPARE(QCoro::waitFor(m_store->set(u"gone soon"_s, u"llm-remove"_s)), std::nullopt);

        QCOMPARE(QCoro::waitFor(m_store->remove(u"llm-remove"_s)), std::nullopt);
        // The second removal finds nothing and still has to report success.
        QCOMPARE(QCoro::waitFor(m_store->remove(u"llm-remove"_s)), std::nullopt);

        const auto lookup = QCoro::waitFor(m_store->lookup(u"llm-remove"_s));
        QVERIFY(!lookup.secret);
        QVERIFY(!lookup.failure);
    }

    void shouldKeepAccountsApart()
    {
        QCOMPARE(QCoro::waitFor(m_store->set(u"key A"_s, u"llm-a"_s)), std::nullopt);
        QCOMPARE(QCoro::waitFor(m_store->set(u"key B"_s, u"llm-b"_s)), std::nullopt);

        QCoro::waitFor(m_store->remove(u"llm-a"_s));

        QCOMPARE(secretOf(*m_store, u"llm-a"_s), u"<none>"_s);
        QCOMPARE(secretOf(*m_store, u"llm-b"_s), u"key B"_s);
    }

#ifdef KOLVEXA_REAL_KEYRING
    // Runs last: it stops the keyring.
    void shouldFailRatherThanWriteSecretsInTheClearWithoutAKeyring()
    {
        m_keyring.stop();
        // The name leaves the bus some time after the stop, so this polls for it. Without the wait
        // the calls below could still reach the daemon.
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QString::fromLatin1(PrivateKeyring::serviceName)));
        // The expected warnings must be registered before the calls that cause them. Each one
        // covers a single message, and the test fails if it never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"storing the secret of \"llm-nokeyring\" failed"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"reading the secret of \"llm-nokeyring\" failed"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"removing the secret of \"llm-nokeyring\" failed"_s));

        const auto failure = QCoro::waitFor(m_store->set(u"plain?"_s, u"llm-nokeyring"_s));
        const auto lookup = QCoro::waitFor(m_store->lookup(u"llm-nokeyring"_s));
        const auto removal = QCoro::waitFor(m_store->remove(u"llm-nokeyring"_s));

        QVERIFY(failure);
        // A removal that cannot reach the keyring says so instead of passing for done.
        QVERIFY(removal);
        QVERIFY(failure->status != 0);
        QVERIFY(lookup.failure);
        QVERIFY(!lookup.secret);
        // QtKeychain's plain-text fallback would have written a settings file.
        QDir config(m_keyring.path(u"config"_s));
        // Hidden entries are listed too, so a settings file with a leading dot would also be
        // found.
        QCOMPARE(config.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
#endif

private:
#ifdef KOLVEXA_REAL_KEYRING
    PrivateKeyring m_keyring;
#endif

    // Declared after the keyring and therefore destroyed before it.
    std::unique_ptr<SecretStore> m_store;
};

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secretstore.moc"
