// The task-service client against a real MCP service built with the public MCP SDK for Node
// (yarvo-peer.mjs), in both of the SDK's answer modes. Needs node and the peers' packages
// (npm ci in tests/peers); without them the test is skipped.

#include "FakeSecretStore.h"
#include "LocalTime.h"
#include "TestPaths.h"
#include "sources/YarvoClient.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString peerDir()
{
    return testPath(KOLVEXA_PEER_DIR);
}

const Calendar berlin = LocalTime::calendarIn("Europe/Berlin");
const QDateTime today = LocalTime::at(berlin, u"2026-03-12 10:00"_s);
constexpr auto token = "peer-token";

// One run of the peer; a restart is a new process on the same port.
class Peer
{
public:
    Peer(const QString &mode, quint16 port)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"YARVO_TOKEN"_s, QString::fromLatin1(token));
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(peerDir());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(u"node"_s, { u"yarvo-peer.mjs"_s, mode, QString::number(port) });
    }
    ~Peer()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // The port once the peer listens; 0 when it did not start.
    quint16 waitForPort()
    {
        while (m_process.state() != QProcess::NotRunning) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(30'000))
                break;
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("listening "))
                    return quint16(line.mid(10).toUInt());
            }
        }
        return 0;
    }

private:
    QProcess m_process;
};

QStringList taskTitles(const std::variant<YarvoMapper::Agenda, YarvoFailure> &result)
{
    QStringList titles;
    if (const auto *agenda = std::get_if<YarvoMapper::Agenda>(&result)) {
        for (const OpenTask &task : agenda->tasks)
            titles.append(task.title);
    } else {
        QString text;
        QDebug(&text).nospace() << std::get<YarvoFailure>(result);
        titles.append(u"failed: "_s + text);
    }
    return titles;
}

} // namespace

class TestMCPPeer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"node"_s).isEmpty())
            QSKIP("node is not installed");
        if (!QDir(peerDir()).exists(u"node_modules/@modelcontextprotocol/sdk"_s))
            QSKIP("the peers' packages are not installed (npm ci in tests/peers)");
    }

    void shouldWorkWithTheSDKsService_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("json") << u"json"_s;
        QTest::newRow("event stream") << u"stream"_s;
    }
    void shouldWorkWithTheSDKsService()
    {
        QFETCH(QString, mode);
        auto peer = std::make_unique<Peer>(mode, 0);
        const quint16 port = peer->waitForPort();
        QVERIFY(port != 0);

        FakeSecretStore secrets;
        secrets.items.insert(u"yarvo-token"_s, QString::fromLatin1(token));
        QNetworkAccessManager network;
        YarvoClient::Options options;
        options.endpoint = QUrl(u"http://127.0.0.1:%1/mcp"_s.arg(port));
        options.network = &network;
        options.secrets = &secrets;
        YarvoClient client(options);

        // The agenda, with a title that holds a raw line separator.
        const auto first = QCoro::waitFor(client.agenda(today, berlin));
        QCOMPARE(taskTitles(first), (QStringList { u"Write the report"_s, u"one\u2028two"_s }));
        const auto &agenda = std::get<YarvoMapper::Agenda>(first);
        QCOMPARE(agenda.events.size(), 1);
        QCOMPARE(agenda.events.first().id, u"yarvo:e1@2026-03-12"_s);
        QCOMPARE(agenda.events.first().start, LocalTime::at(berlin, u"2026-03-12 09:00"_s));
        QCOMPARE(agenda.tasks.first().estimate, 5400.0);

        // Completing and reopening under the argument names the service declared.
        QCOMPARE(QCoro::waitFor(client.setCompleted(u"yarvo:t1"_s, true)), std::nullopt);
        QCOMPARE(taskTitles(QCoro::waitFor(client.agenda(today, berlin))), QStringList { u"one\u2028two"_s });
        QCOMPARE(QCoro::waitFor(client.setCompleted(u"yarvo:t1"_s, false)), std::nullopt);
        QCOMPARE(taskTitles(QCoro::waitFor(client.agenda(today, berlin))),
            (QStringList { u"Write the report"_s, u"one\u2028two"_s }));
        const auto missing = QCoro::waitFor(client.setCompleted(u"yarvo:nope"_s, true));
        QCOMPARE(missing, std::optional<YarvoFailure>(MCPError::tool(u"no task nope"_s)));

        // After a restart the old session is unknown (404): one new handshake, and the call goes
        // through.
        peer.reset();
        peer = std::make_unique<Peer>(mode, port);
        QCOMPARE(peer->waitForPort(), port);
        QCOMPARE(taskTitles(QCoro::waitFor(client.agenda(today, berlin))),
            (QStringList { u"Write the report"_s, u"one\u2028two"_s }));
    }
};

QTEST_GUILESS_MAIN(TestMCPPeer)
#include "tst_mcppeer.moc"
