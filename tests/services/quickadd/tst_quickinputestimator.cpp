/*
 * Sends typed lines through the real router to an HTTP server on the loopback interface and checks
 * which OpenTask comes out of the canned reply. Each test builds its own Setup, so settings, keys,
 * clock and recorded requests never carry over. Tests that go through AppState see the typed line
 * as a task at once and the model's answer later, under the same ID; the fallback test awaits the
 * estimator directly. A reply has to be registered with answer() before the line is submitted.
 */
#include "FakeSecretStore.h"
#include "LocalTime.h"
#include "LoopbackHttpServer.h"
#include "SimulatedClock.h"
#include "StateFixture.h"
#include "llm/LLMProviderConfig.h"
#include "llm/LLMProviders.h"
#include "quickadd/QuickInputEstimator.h"
#include "quickadd/QuickInputParser.h"
#include "state/AppState.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_quickinputestimator {

using namespace std::chrono_literals;

using Response = LoopbackHttpServer::Response;

namespace {

const Calendar berlin = LocalTime::calendarIn("Europe/Berlin");

// The content travels as a string inside the outer JSON, at choices[0].message.content, so a test
// can pass task JSON or plain prose and the envelope stays valid either way.
Response chat(const QString &content)
{
    const QJsonObject message { { u"role"_s, u"assistant"_s }, { u"content"_s, content } };
    const QJsonObject choice { { u"message"_s, message } };
    return Response::ok(
        QJsonDocument(QJsonObject { { u"choices"_s, QJsonArray { choice } } }).toJson(), "application/json");
}

// The program's router with one provider, OpenAI, on a loopback server; a Tuesday in Berlin.
struct Setup
{
    // Declared before settings, whose initializer needs the path; destruction runs in reverse, so
    // the settings file is closed before its directory is removed.
    QTemporaryDir dir;
    QSettings settings { dir.filePath(u"settings.ini"_s), QSettings::IniFormat };
    FakeSecretStore secrets;
    QNetworkAccessManager network;
    LoopbackHttpServer server;
    SimulatedClock clock { LocalTime::at(berlin, u"2025-03-04 09:00"_s) };
    // Comes after the secrets, settings and network it is given pointers to, so it is destroyed
    // before them.
    std::unique_ptr<LLMProviders> providers;
    std::shared_ptr<QuickInputEstimator> estimator;

    explicit Setup(bool withKey = true)
    {
        LLMProviders::Options options;
        options.secrets = &secrets;
        options.settings = &settings;
        options.network = &network;
        // With a single provider there is no second one to try, so a failed request leads straight
        // to the heuristic.
        options.order = [] { return QList<LLMProvider> { LLMProvider::OpenAI }; };
        options.baseURLs.insert(LLMProvider::OpenAI, server.baseUrl());
        providers = std::make_unique<LLMProviders>(std::move(options));
        if (withKey)
            secrets.items.insert(LLMProviderConfig::keychainAccount(LLMProvider::OpenAI), u"k-1"_s);
        estimator = std::make_shared<QuickInputEstimator>(providers->router(), clock, [] { return berlin; });
    }

    void answer(Response response) { server.route("POST", "/v1/chat/completions", std::move(response)); }

    // Runs an event loop until the coroutine finishes, so the network reply can arrive while the
    // test waits.
    std::optional<OpenTask> estimate(const QString &text) { return QCoro::waitFor(estimator->estimate(text)); }

    // The state uses this Setup's clock and estimator, so tests create it after the Setup and it
    // is destroyed first.
    std::unique_ptr<AppState> state()
    {
        AppState::Options stateOptions;
        stateOptions.attachments = AttachmentFiles { dir.filePath(u"attachments"_s) };
        auto state = std::make_unique<AppState>(
            nullptr, clock, berlin, stateOptions, CoreTexts::germanDefault, StateFixture::echoTexts());
        state->setQuickInputEstimator([estimator = estimator](QString text) { return estimator->estimate(text); });
        return state;
    }
};

// Null when no task has the ID; finding the task again after the answer therefore shows that the
// replacement kept it.
const OpenTask *taskWithID(const AppState &state, const QString &id)
{
    for (const OpenTask &task : state.openTasks()) {
        if (task.id == id)
            return &task;
    }
    return nullptr;
}

} // namespace

class TestQuickInputEstimator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldAskWithTheDayAndReplaceTheTaskByID()
    {
        Setup setup;
        setup.answer(chat(u"{\"title\":\"Steuererklärung\",\"category\":\"project\",\"estimateMinutes\":90,"
                          "\"deadline\":\"2025-03-06\",\"splittable\":false,\"firstStep\":\"Belege\"}"_s));
        auto state = setup.state();
        const std::optional<QString> id = state->addQuickInput(u"  Steuer bis Donnerstag \n"_s);
        QVERIFY(id);
        // No event loop has run yet, so this is still the typed line, already trimmed.
        QCOMPARE(taskWithID(*state, *id)->title, u"Steuer bis Donnerstag"_s);
        QTRY_COMPARE(taskWithID(*state, *id)->title, u"Steuererklärung"_s);

        const OpenTask &task = *taskWithID(*state, *id);
        QCOMPARE(task.category, Category::Project);
        // Estimates are held in seconds: 90 minutes * 60 = 5400.
        QCOMPARE(task.estimate, 5400.0);
        // A deadline given as a bare date means the last minute of that day in Berlin.
        QCOMPARE(task.deadline, LocalTime::at(berlin, u"2025-03-06 23:59"_s));
        QCOMPARE(task.firstStep, u"Belege"_s);
        QCOMPARE(state->openTasks().size(), 1);

        QCOMPARE(setup.server.requests().size(), 1);
        const QJsonArray messages
            = QJsonDocument::fromJson(setup.server.requests().first().body).object().value(u"messages"_s).toArray();
        QCOMPARE(messages.at(0).toObject().value(u"content"_s).toString(), QuickInputParser::systemPrompt());
        QCOMPARE(messages.at(1).toObject().value(u"content"_s).toString(),
            u"Today is 2025-03-04 (weekday 3, 1 = Sunday).\nInput: Steuer bis Donnerstag"_s);
    }

    void shouldKeepAnEstimateTheUserChanged()
    {
        Setup setup;
        setup.answer(chat(u"{\"title\":\"Bericht\",\"category\":\"sales\",\"estimateMinutes\":120}"_s));
        auto state = setup.state();
        const QString id = *state->addQuickInput(u"bericht"_s);
        // The edit happens before the event loop can deliver the answer. Only the estimate differs
        // from what was submitted, so the 120 minutes are dropped for the user's 2700 seconds (45
        // minutes), while title and category are still taken over.
        QList<OpenTask> tasks = state->openTasks();
        tasks.first().estimate = 2700;
        state->setOpenTasks(tasks);
        QTRY_COMPARE(taskWithID(*state, id)->title, u"Bericht"_s);
        QCOMPARE(taskWithID(*state, id)->category, Category::Sales);
        QCOMPARE(taskWithID(*state, id)->estimate, 2700.0);
    }

    void shouldFallBackToTheLine_data()
    {
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<Response>("response");
        QTest::addColumn<int>("requests");
        QTest::newRow("500") << true << Response::withStatus(500) << 1;
        QTest::newRow("not JSON") << true << chat(u"Gern! Ungefähr eine Stunde."_s) << 1;
        QTest::newRow("estimate as a string") << true << chat(u"{\"estimateMinutes\":\"30\"}"_s) << 1;
        // The reply would be usable here, so only the missing key can cause the fallback.
        QTest::newRow("no key: no traffic") << false << chat(u"{\"estimateMinutes\":30}"_s) << 0;
    }

    void shouldFallBackToTheLine()
    {
        QFETCH(bool, withKey);
        QFETCH(Response, response);
        QFETCH(int, requests);
        Setup setup(withKey);
        setup.answer(response);
        const QString line = QString(130, u'w');
        std::optional<OpenTask> task = setup.estimate(u"  "_s + line + u"\n"_s);
        QVERIFY(task);
        // Checked first, because the expected task below borrows this ID and an empty one would
        // compare equal.
        QVERIFY(!task->id.isEmpty());
        QCOMPARE(*task, QuickInputParser::heuristic(line, task->id));
        QCOMPARE(setup.server.requests().size(), requests);
    }

    // No reply is registered: blank input has to end before any request, both in the estimator and
    // in the state, which adds no task.
    void shouldNotAskForABlankLine()
    {
        Setup setup;
        QVERIFY(!setup.estimate(u" \n\t"_s));
        auto state = setup.state();
        QVERIFY(!state->addQuickInput(u"   "_s));
        QVERIFY(state->openTasks().isEmpty());
        QCOMPARE(setup.server.requests().size(), 0);
    }
};

} // namespace tst_quickinputestimator

QTEST_GUILESS_MAIN(tst_quickinputestimator::TestQuickInputEstimator)
#include "tst_quickinputestimator.moc"
