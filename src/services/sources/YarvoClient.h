#pragma once

// The connection to the local Yarvo task service, which speaks MCP over HTTP: it fetches the
// agenda of a day and marks a task done or open again there. Around these it keeps the protocol
// session: the handshake, the session identifier the service hands out, the request numbering and
// the argument names the service's tools declare.
//
// Everything runs on the main thread. Requests of different callers interleave at every network
// wait, so the session state is touched only between awaits, and only one handshake runs at a
// time: callers that arrive during one wait for it and share its outcome.
//
// The token is read from the keyring for every message and goes only to plain http on a loopback
// host, and only when every socket that would take the connection belongs to the user or to
// root: while the service is down, any local user could listen on its port.
//
// A client may go while its requests are under way: its destructor ends them, and each one then
// reports the service as out of reach to its caller, at once, without touching the client. A keyring
// lookup it started finishes on its own; the secret store must outlive that lookup. A keyring that
// does not answer within its limit counts as the service out of reach for that request.

#include "sources/YarvoError.h"
#include "sources/YarvoMapper.h"
#include "sources/YarvoTransfer.h"
#include "support/Calendar.h"
#include "support/JSONValue.h"
#include "support/Lifeline.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QNetworkAccessManager;
class SecretStore;

class YarvoClient : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView tokenAccount { "yarvo-token" };

    struct Limits
    {
        std::chrono::milliseconds silence { 10'000 }; // the longest wait for the next bytes
        // The longest wait for the keyring: one that holds a prompt open must not hold the pass
        // (and the calendars' merge, which waits for it) with it.
        std::chrono::milliseconds keyring { 10'000 };
        YarvoTransfer::Limits transfer;
    };

    // The owners of the sockets that would take a connection to host:port; nothing when that
    // cannot be found out.
    using ListenerLookup = std::function<std::optional<QList<uint>>(const QString &host, quint16 port)>;

    struct Options
    {
        QUrl endpoint = defaultEndpoint(); // tests name a loopback server of their own
        QNetworkAccessManager *network = nullptr; // required
        SecretStore *secrets = nullptr; // required
        ListenerLookup listenerOwners; // none: the kernel's socket tables
        std::optional<uint> user; // none: the user running the program
        Limits limits;
    };

    static QUrl defaultEndpoint();

    explicit YarvoClient(Options options, QObject *parent = nullptr);
    ~YarvoClient() override;

    // The fixed events and open tasks of the day that contains `day`, in `calendar`.
    QCoro::Task<std::variant<YarvoMapper::Agenda, YarvoFailure>> agenda(QDateTime day, Calendar calendar);
    // Marks the task of a "yarvo:" source key done, or not done again. Nothing on success.
    QCoro::Task<std::optional<YarvoFailure>> setCompleted(QString sourceKey, bool completed);

private:
    using Result = std::variant<JSONValue, YarvoFailure>;

    QCoro::Task<Result> callTool(QString name, JSONValue::Object arguments);
    QCoro::Task<std::optional<YarvoFailure>> ensureReady();
    QCoro::Task<std::optional<YarvoFailure>> handshake();
    void learnTools(const JSONValue &list);
    QSet<QString> properties(const QString &tool) const;
    QCoro::Task<Result> rpc(QString method, JSONValue::Object params);
    QCoro::Task<YarvoTransfer::Answer> post(JSONValue message, std::optional<qint64> expected);
    struct KeyringAnswer
    {
        std::optional<QString> secret;
        bool late = false; // the keyring did not answer in time
    };
    // The token, or why there is none to send.
    QCoro::Task<std::variant<QString, YarvoFailure>> token();
    static QCoro::Task<void> lookUp(SecretStore &secrets, std::shared_ptr<Eventual<KeyringAnswer>> into);
    // Nothing when the request may go out.
    std::optional<YarvoFailure> refusal();

    Options m_options;
    bool m_endpointUsable = false;
    std::optional<QString> m_sessionID;
    bool m_ready = false;
    qint64 m_nextID = 0;
    QMap<QString, QSet<QString>> m_argKeys;
    // The handshake under way: callers that arrive during it wait for its outcome.
    std::shared_ptr<Eventual<std::optional<YarvoFailure>>> m_handshake;
    quint64 m_handshakesStarted = 0;
    Lifeline m_lifeline; // last, so that it ends while every other member is still there
};
