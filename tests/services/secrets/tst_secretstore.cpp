// The keyring's contract. Built twice: against a real gnome-keyring that the test starts on a
// bus of its own (KOLVEXA_REAL_KEYRING), and against the fake the other services' tests use, so
// the fake cannot drift from what the keyring really does.

#include "FakeSecretStore.h"
#include "secrets/Keychain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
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

class TestSecretStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
#ifdef KOLVEXA_REAL_KEYRING
        startPrivateKeyring();
        m_store = std::make_unique<Keychain>();
#else
        m_store = std::make_unique<FakeSecretStore>();
#endif
    }

    void cleanupTestCase()
    {
        m_store.reset();
        stop(m_keyring);
        stop(m_bus);
    }

    void shouldAddThenReplaceTheValueOfAnAccount()
    {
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
        QCOMPARE(QCoro::waitFor(m_store->set(QString(), u"llm-empty"_s)), std::nullopt);

        const auto lookup = QCoro::waitFor(m_store->lookup(u"llm-empty"_s));

        QVERIFY(!lookup.secret);
        QVERIFY(!lookup.failure);
    }

    void shouldKeepTextThatIsNotAscii()
    {
        const QString secret = u"pässwört \U0001F511 – 鍵"_s;
        QCOMPARE(QCoro::waitFor(m_store->set(secret, u"yarvo-token"_s)), std::nullopt);

        QCOMPARE(secretOf(*m_store, u"yarvo-token"_s), secret);
    }

    void shouldRemoveAnAccountAndIgnoreAMissingOne()
    {
        QCOMPARE(QCoro::waitFor(m_store->set(u"gone soon"_s, u"llm-remove"_s)), std::nullopt);

        QCOMPARE(QCoro::waitFor(m_store->remove(u"llm-remove"_s)), std::nullopt);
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
        stop(m_keyring);
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kSecretsName));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"storing the secret of \"llm-nokeyring\" failed"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"reading the secret of \"llm-nokeyring\" failed"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"removing the secret of \"llm-a\" failed"_s));

        const auto failure = QCoro::waitFor(m_store->set(u"plain?"_s, u"llm-nokeyring"_s));
        const auto lookup = QCoro::waitFor(m_store->lookup(u"llm-nokeyring"_s));
        const auto removal = QCoro::waitFor(m_store->remove(u"llm-a"_s));

        QVERIFY(failure);
        QVERIFY(failure->status != 0);
        QVERIFY(lookup.failure);
        QVERIFY(!lookup.secret);
        // A key the keyring may still hold is not reported as gone.
        QVERIFY(removal);
        // QtKeychain's plain-text fallback would have written a settings file.
        QDir config(m_dir.filePath(u"config"_s));
        QCOMPARE(config.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
#endif

private:
#ifdef KOLVEXA_REAL_KEYRING
    static constexpr auto kSecretsName = "org.freedesktop.secrets"_L1;

    // A bus of our own without service activation, so nothing on it can start a keyring we do
    // not control, and a keyring with its own home, so the user's real secrets are never near.
    void startPrivateKeyring()
    {
        const QString daemon = QStandardPaths::findExecutable(u"gnome-keyring-daemon"_s);
        if (daemon.isEmpty())
            QSKIP("gnome-keyring-daemon is not installed");
        QVERIFY(m_dir.isValid());
        for (const auto *sub : { "home", "data", "config", "runtime" })
            QVERIFY(QDir(m_dir.path()).mkpath(QString::fromLatin1(sub)));
        QVERIFY(QFile::setPermissions(
            m_dir.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        const QString address = u"unix:path="_s + m_dir.filePath(u"bus"_s);
        const QString config = m_dir.filePath(u"bus.conf"_s);
        QFile configFile(config);
        QVERIFY(configFile.open(QIODevice::WriteOnly));
        configFile.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\" "
                         "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                         "<busconfig><type>session</type><listen>");
        configFile.write(address.toUtf8());
        configFile.write("</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                         "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                         "<allow own=\"*\"/></policy></busconfig>\n");
        configFile.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, m_dir.filePath(u"home"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"config"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, m_dir.filePath(u"runtime"_s));
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
        // Before anything in this process opens the session bus: Qt and libsecret read these once.
        for (const auto &name : { u"HOME"_s, u"XDG_DATA_HOME"_s, u"XDG_CONFIG_HOME"_s, u"DBUS_SESSION_BUS_ADDRESS"_s })
            qputenv(name.toLocal8Bit().constData(), env.value(name).toLocal8Bit());

        m_bus.setProgram(u"dbus-daemon"_s);
        m_bus.setArguments({ u"--config-file="_s + config, u"--nofork"_s, u"--print-address=1"_s });
        m_bus.setProcessEnvironment(env);
        m_bus.start();
        QVERIFY2(m_bus.waitForStarted(), qPrintable(m_bus.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 10000); // the address: the bus is up

        m_keyring.setProgram(daemon);
        m_keyring.setArguments({ u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s });
        m_keyring.setProcessEnvironment(env);
        m_keyring.start();
        QVERIFY2(m_keyring.waitForStarted(), qPrintable(m_keyring.errorString()));
        m_keyring.write("pw"); // the login keyring's password: it is created and unlocked with it
        m_keyring.closeWriteChannel();

        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(kSecretsName), 10000);
    }

    QTemporaryDir m_dir;
#endif

    static void stop(QProcess &process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }

    QProcess m_bus;
    QProcess m_keyring;
    std::unique_ptr<SecretStore> m_store;
};

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secretstore.moc"
