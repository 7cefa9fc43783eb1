/*
 * Turns the client's two public requests into MCP tool calls and carries them over HTTP. Both go
 * through callTool, which relies on ensureReady for a finished handshake and sends the message
 * through rpc and post. The session identifier, the ready flag and the learned argument names are
 * shared by the requests under way, so a coroutine asks its lifeline token whether the client
 * still exists before it touches a member again after a wait.
 */
#include "sources/YarvoClient.h"

#include "model/DayKey.h"
#include "secrets/SecretStore.h"
#include "sources/ListenerOwners.h"
#include "sources/ListenerTable.h"
#include "sources/MCPDecoder.h"
#include "sources/MCPMessage.h"
#include "updates/UpdateFeed.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

#include <unistd.h>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcYarvo, "com.zelmo.kolvexa.yarvo")

namespace {

const QString getAgenda = u"get_agenda"_s;
const QString completeTask = u"complete_task"_s;

// What a request reports when its client went away while it was under way.
YarvoFailure gone()
{
    return YarvoError::unreachable();
}

// An MCPError never matches, and neither do 401 and 403, which arrive as Unauthorized with status
// 0.
bool isHttpStatus(const YarvoFailure &failure, int status)
{
    const auto *error = std::get_if<YarvoError>(&failure);
    return error && error->kind == YarvoError::Kind::Http && error->status == status;
}

} // namespace

QUrl YarvoClient::defaultEndpoint()
{
    return QUrl(u"http://127.0.0.1:24680/mcp"_s);
}

YarvoClient::YarvoClient(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    Q_ASSERT(m_options.network && m_options.secrets);
    if (!m_options.listenerOwners)
        m_options.listenerOwners = ListenerOwners::read;
    // refusal() dereferences this and calls the lookup above without a check, so both must be
    // filled before the first request.
    if (!m_options.user)
        m_options.user = uint(::getuid());
    const QUrl &endpoint = m_options.endpoint;
    // The token travels in clear text, which is only sound on the loopback interface.
    m_endpointUsable = endpoint.isValid() && endpoint.scheme() == "http"_L1
        && UpdateFeed::isLoopbackHost(endpoint.host()) && endpoint.port() > 0;
    if (!m_endpointUsable)
        qCWarning(lcYarvo) << "yarvo endpoint refused: not plain http on a loopback host";
}

YarvoClient::~YarvoClient()
{
    // The requests under way resume here and end; the transfers, our children, go after this.
    m_lifeline.end();
}

QCoro::Task<std::variant<YarvoMapper::Agenda, YarvoFailure>> YarvoClient::agenda(QDateTime day, Calendar calendar)
{
    // The arguments depend on what the service declared, so they are chosen after the handshake.
    const Lifeline::Token life = m_lifeline.token();
    if (std::optional<YarvoFailure> failure = co_await ensureReady())
        co_return *failure;
    if (!life.isAlive())
        co_return gone();
    // The object stays empty when the tool was listed without a "date" argument. When no list has
    // been learned, the fallback in properties() still sends the date.
    JSONValue::Object arguments;
    if (properties(getAgenda).contains(u"date"_s))
        arguments.insert(u"date"_s, DayKey::string(day, calendar));

    const Result result = co_await callTool(getAgenda, std::move(arguments));
    if (const auto *failure = std::get_if<YarvoFailure>(&result))
        co_return *failure;
    // A successful call may still carry a tool's own error inside its result, so the payload is
    // checked separately from the transport.
    const MCPDecoder::Result payload = MCPDecoder::toolPayload(std::get<JSONValue>(result));
    if (const auto *error = std::get_if<MCPError>(&payload))
        co_return *error;
    const JSONValue &data = std::get<JSONValue>(payload);
    if (!data.object())
        co_return MCPError::invalidResponse();
    co_return YarvoMapper::map(data, day, calendar);
}

QCoro::Task<std::optional<YarvoFailure>> YarvoClient::setCompleted(QString sourceKey, bool completed)
{
    const Lifeline::Token life = m_lifeline.token();
    if (std::optional<YarvoFailure> failure = co_await ensureReady())
        co_return failure;
    if (!life.isAlive())
        co_return gone();
    // Only the first colon separates: "yarvo:42" gives "42", and "yarvo:a:b" gives "a:b".
    const qsizetype colon = sourceKey.indexOf(u':');
    const QString identifier = colon < 0 ? QString() : sourceKey.mid(colon + 1);
    const QSet<QString> known = properties(completeTask);
    QString idName = u"id"_s;
    // The first declared name in this order wins. A tool that declares only "taskId" is passed
    // over twice and gets "taskId"; one that declares none of the three gets "id".
    for (const QString &name : { u"id"_s, u"task_id"_s, u"taskId"_s }) {
        if (known.contains(name)) {
            idName = name;
            break;
        }
    }
    JSONValue::Object arguments { { idName, identifier } };
    // A service that declares no "completed" takes a bare call as done; reopening always says so.
    if (!completed || known.contains(u"completed"_s))
        arguments.insert(u"completed"_s, completed);

    const Result result = co_await callTool(completeTask, std::move(arguments));
    if (const auto *failure = std::get_if<YarvoFailure>(&result))
        co_return *failure;
    // Only the error matters here; whatever else a successful answer holds is ignored.
    if (std::optional<MCPError> error = MCPDecoder::checkToolError(std::get<JSONValue>(result)))
        co_return YarvoFailure(*error);
    co_return std::nullopt;
}

QCoro::Task<YarvoClient::Result> YarvoClient::callTool(QString name, JSONValue::Object arguments)
{
    const Lifeline::Token life = m_lifeline.token();
    if (std::optional<YarvoFailure> failure = co_await ensureReady())
        co_return *failure;
    if (!life.isAlive())
        co_return gone();
    // Kept for the whole call and copied into rpc, since the same parameters may have to be sent a
    // second time.
    const JSONValue::Object params = MCPMessage::toolCallParams(name, std::move(arguments));
    // Both values are taken before the wait, because other callers can start a handshake or change
    // the session while this request is under way.
    const quint64 handshake = m_handshakesStarted;
    const bool sessionHeld = m_sessionID.has_value();
    Result result = co_await rpc(u"tools/call"_s, params);
    if (!life.isAlive())
        co_return gone();

    // 404 to a session we sent: the service was restarted and no longer knows it. One new
    // handshake and one more try. When another caller has started that handshake meanwhile, its
    // new session is kept and this call joins it.
    const auto *failure = std::get_if<YarvoFailure>(&result);
    // A 404 without a session says nothing about an expired one, so it goes back to the caller
    // unchanged.
    if (!failure || !sessionHeld || !isHttpStatus(*failure, 404))
        co_return result;
    // If the counter was 3 at sending and is still 3, nobody has renewed the session and it is
    // dropped here. If it is 4, clearing would destroy the identifier the newer handshake is
    // setting up or has obtained.
    if (handshake == m_handshakesStarted) {
        m_ready = false;
        m_sessionID.reset();
    }
    if (std::optional<YarvoFailure> again = co_await ensureReady())
        co_return *again;
    if (!life.isAlive())
        co_return gone();
    // The second result is final, even another 404, so a service that keeps refusing cannot cause
    // a loop.
    co_return co_await rpc(u"tools/call"_s, params);
}

QCoro::Task<std::optional<YarvoFailure>> YarvoClient::ensureReady()
{
    if (m_lifeline.hasEnded())
        co_return gone();
    // The local copy keeps the shared outcome alive, as the member is reset once the handshake
    // ends.
    if (const auto running = m_handshake) {
        const std::optional<std::optional<YarvoFailure>> outcome = co_await *running;
        // The outer optional is empty when the client ended during the wait; the inner one is
        // empty when the handshake succeeded. Mixing up the two levels would report a vanished
        // client as ready.
        co_return outcome.value_or(gone());
    }
    if (m_ready)
        co_return std::nullopt;
    const Lifeline::Token life = m_lifeline.token();
    const auto running = m_lifeline.wait<std::optional<YarvoFailure>>();
    // Published before the first wait below, so that a caller arriving during the handshake finds
    // it and does not start a second one.
    m_handshake = running;
    const std::optional<YarvoFailure> failure = co_await handshake();
    // Cleared before the waiters are told, so a request that follows a failure starts a fresh
    // handshake instead of reading the settled outcome again. A failure is not remembered: m_ready
    // simply stays false.
    if (life.isAlive())
        m_handshake.reset();
    running->set(failure);
    co_return failure;
}

QCoro::Task<std::optional<YarvoFailure>> YarvoClient::handshake()
{
    const Lifeline::Token life = m_lifeline.token();
    // Only the presence of a token counts here, since post() reads it again for each message.
    // Without one the handshake ends before the counter and the old session are touched.
    const std::variant<QString, YarvoFailure> secret = co_await token();
    if (!life.isAlive())
        co_return gone();
    if (const auto *failure = std::get_if<YarvoFailure>(&secret))
        co_return *failure;
    // A new handshake starts a new session: an identifier the service has ended would be refused
    // on every later attempt.
    ++m_handshakesStarted;
    m_sessionID.reset();

    const Result initialized = co_await rpc(u"initialize"_s, MCPMessage::initializeParams());
    if (!life.isAlive())
        co_return gone();
    if (const auto *failure = std::get_if<YarvoFailure>(&initialized))
        co_return *failure;
    // A notification has no id and expects no answer message, so any 2xx status completes the
    // transfer.
    const YarvoTransfer::Answer acknowledged
        = co_await post(MCPMessage::notification(u"notifications/initialized"_s), std::nullopt);
    if (!life.isAlive())
        co_return gone();
    if (const auto *failure = std::get_if<YarvoFailure>(&acknowledged))
        co_return *failure;
    // Callers still cannot overtake the tool list: ensureReady() looks at m_handshake before this
    // flag, and that stays set until this coroutine returns.
    m_ready = true;

    // Without the list the tools' argument names stay as they were; the handshake still counts.
    const Result tools = co_await rpc(u"tools/list"_s, {});
    if (!life.isAlive())
        co_return gone();
    if (const auto *list = std::get_if<JSONValue>(&tools))
        learnTools(*list);
    co_return std::nullopt;
}

void YarvoClient::learnTools(const JSONValue &list)
{
    const std::optional<JSONValue> tools = list[u"tools"_s];
    const JSONValue::Array *elements = tools ? tools->array() : nullptr;
    if (!elements)
        return;
    for (const JSONValue &tool : *elements) {
        const std::optional<JSONValue> nameValue = tool[u"name"_s];
        const std::optional<QString> name = nameValue ? nameValue->string() : std::nullopt;
        if (!tool.object() || !name)
            continue;
        const std::optional<JSONValue> schema = tool[u"inputSchema"_s];
        const std::optional<JSONValue> declared = schema ? (*schema)[u"properties"_s] : std::nullopt;
        QSet<QString> names;
        if (const JSONValue::Object *properties = declared ? declared->object() : nullptr) {
            for (auto it = properties->cbegin(); it != properties->cend(); ++it)
                names.insert(it.key());
        }
        // A tool listed without properties is stored with an empty set. That differs from a tool
        // never listed, for which properties() uses its fallback. Tools absent from a later list
        // keep their earlier entry.
        m_argKeys.insert(*name, names);
        if (*name == getAgenda || *name == completeTask) {
            const QByteArray schemaText = schema ? schema->encoded().bytes : QByteArray();
            qCInfo(lcYarvo, "yarvo tool %s schema %s", qUtf8Printable(*name), schemaText.constData());
        }
    }
}

QSet<QString> YarvoClient::properties(const QString &tool) const
{
    const auto it = m_argKeys.constFind(tool);
    if (it != m_argKeys.cend())
        return *it;
    // Reached only for a tool that was never listed. For complete_task the empty set below makes
    // setCompleted() use "id" and leave out "completed" when marking a task done.
    if (tool == getAgenda)
        return { u"date"_s };
    return {};
}

QCoro::Task<YarvoClient::Result> YarvoClient::rpc(QString method, JSONValue::Object params)
{
    // The same number goes into the message and to the transfer, which uses it to recognise the
    // matching answer among the messages of an event stream.
    const qint64 id = ++m_nextID;
    YarvoTransfer::Answer answer = co_await post(MCPMessage::request(id, method, std::move(params)), id);
    if (auto *failure = std::get_if<YarvoFailure>(&answer))
        co_return std::move(*failure);
    std::optional<JSONValue> &value = std::get<std::optional<JSONValue>>(answer);
    // An empty value is how a transfer reports an accepted notification; a request must have a
    // message as its answer.
    if (!value)
        co_return YarvoFailure(MCPError::invalidResponse());
    co_return std::move(*value);
}

QCoro::Task<std::variant<QString, YarvoFailure>> YarvoClient::token()
{
    // The lookup runs on its own, so that neither the client's end nor its deadline need wait
    // for the keyring; whichever of answer and deadline comes first counts.
    const auto answer = m_lifeline.wait<KeyringAnswer>();
    // With this client as context the timer dies with it. The lambda shares ownership of the
    // outcome, so it stays valid whichever side finishes last.
    QTimer::singleShot(m_options.limits.keyring, this, [answer] { answer->set(KeyringAnswer { {}, true }); });
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. Awaiting it would tie the deadline to the keyring again.
    lookUp(*m_options.secrets, answer);
    const std::optional<KeyringAnswer> answered = co_await *answer;
    if (!answered)
        co_return gone();
    // Tested before the secret, because a late answer has none either and would otherwise be
    // reported as a missing token.
    if (answered->late) {
        qCWarning(lcYarvo, "the keyring did not answer in time: the task service counts as out of reach");
        co_return YarvoError::unreachable();
    }
    if (!answered->secret)
        co_return YarvoError::notConnected();
    co_return *answered->secret;
}

QCoro::Task<void> YarvoClient::lookUp(SecretStore &secrets, std::shared_ptr<Eventual<KeyringAnswer>> into)
{
    const SecretStore::Lookup lookup = co_await secrets.lookup(QString(tokenAccount));
    into->set(KeyringAnswer { lookup.secret, false });
}

std::optional<YarvoFailure> YarvoClient::refusal()
{
    if (!m_endpointUsable)
        return YarvoError::unreachable();
    const QUrl &endpoint = m_options.endpoint;
    // Asked for each message, since the port can change hands between two of them. The cast is
    // sound because m_endpointUsable requires a port above 0.
    const std::optional<QList<uint>> owners = m_options.listenerOwners(endpoint.host(), quint16(endpoint.port()));
    if (!owners) {
        qCWarning(lcYarvo, "yarvo request not sent: the listeners of port %d cannot be read", endpoint.port());
        return YarvoError::unreachable();
    }
    if (const std::optional<uint> foreign = ListenerTable::foreignOwner(*owners, *m_options.user)) {
        qCWarning(lcYarvo, "yarvo request not sent: port %d is held by user %u", endpoint.port(), *foreign);
        return YarvoError::unreachable();
    }
    return std::nullopt;
}

QCoro::Task<YarvoTransfer::Answer> YarvoClient::post(JSONValue message, std::optional<qint64> expected)
{
    const Lifeline::Token life = m_lifeline.token();
    const std::variant<QString, YarvoFailure> secret = co_await token();
    if (!life.isAlive())
        co_return gone();
    if (const auto *failure = std::get_if<YarvoFailure>(&secret))
        co_return *failure;
    // Checked after the wait for the token, so that no suspension lies between looking at the
    // listeners and handing the request to the network.
    if (std::optional<YarvoFailure> refused = refusal())
        co_return *refused;
    const JSONValue::Encoding body = message.encoded();
    if (!body)
        co_return MCPError::invalidResponse();

    QNetworkRequest request(m_options.endpoint);
    // A redirect could carry the token anywhere; the 3xx answer itself is the response.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // This limit restarts whenever bytes move; the transfer's own deadline bounds the exchange as
    // a whole.
    request.setTransferTimeout(int(m_options.limits.silence.count()));
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept", "application/json, text/event-stream");
    request.setRawHeader("Authorization", "Bearer " + std::get<QString>(secret).toUtf8());
    if (m_sessionID)
        request.setRawHeader("Mcp-Session-Id", m_sessionID->toUtf8());

    auto *transfer
        = new YarvoTransfer(m_options.network->post(request, body.bytes), expected, m_options.limits.transfer, this);
    const auto finished = m_lifeline.wait<YarvoTransfer::Outcome>();
    // Queued, so that the request's caller never runs inside the reply's signals.
    connect(
        transfer, &YarvoTransfer::finished, transfer, [transfer, finished] { finished->set(transfer->outcome()); },
        Qt::QueuedConnection);
    std::optional<YarvoTransfer::Outcome> settled = co_await *finished;
    if (!life.isAlive() || !settled)
        co_return gone(); // the transfer goes with the client
    // Deferred, because this coroutine may be resumed from within a slot of the transfer itself.
    transfer->deleteLater();
    YarvoTransfer::Outcome outcome = std::move(*settled);

    // Taken over even when the answer is a failure. An answer without the header leaves the held
    // identifier in place.
    if (outcome.sessionID)
        m_sessionID = outcome.sessionID;
    // Only failures on the way are logged here; HTTP statuses and protocol errors reach the caller
    // without a line.
    if (const auto *failure = std::get_if<YarvoFailure>(&outcome.answer);
        failure && *failure == YarvoFailure(YarvoError::unreachable()))
        qCCritical(lcYarvo, "yarvo request failed: %ld", long(outcome.networkError));
    co_return std::move(outcome.answer);
}

#include "YarvoClient.moc"
#include "moc_YarvoClient.cpp"
