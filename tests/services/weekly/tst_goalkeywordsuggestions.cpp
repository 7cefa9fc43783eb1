#include "FakeLLMClient.h"
#include "LoopbackHttpServer.h"
#include "llm/HTTPLLMClient.h"
#include "weekly/GoalKeywordSuggestions.h"
#include "weekly/GoalKeywords.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(LLMResult)

class TestGoalKeywordSuggestions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldAskForTheGoalAndReadTheWords()
    {
        QNetworkAccessManager network;
        LoopbackHttpServer server;
        server.route("POST", "/v1/chat/completions",
            LoopbackHttpServer::Response::ok("{\"choices\":[{\"message\":{\"content\":"
                                             "\"Gern: [\\\"Laufen\\\", \\\"laufen\\\", \\\"Gym\\\"]\"}}]}",
                "application/json"));
        const auto client = std::make_shared<HTTPLLMClient>(
            LLMProvider::OpenAI, u"gpt-4.1-mini"_s, u"k"_s, 10s, &network, server.baseUrl());
        const QString title = u"  "_s + QString(500, u'ö') + u"\n"_s;

        const QStringList words = QCoro::waitFor(GoalKeywords::aiSuggestions(title, Category::Body, client));

        QCOMPARE(words, (QStringList { u"Laufen"_s, u"Gym"_s }));
        QCOMPARE(server.requests().size(), 1);
        const QJsonArray messages
            = QJsonDocument::fromJson(server.requests().first().body).object().value(u"messages"_s).toArray();
        QCOMPARE(messages.at(0).toObject().value(u"content"_s).toString(), GoalKeywords::systemPrompt());
        QCOMPARE(messages.at(1).toObject().value(u"content"_s).toString(),
            u"Goal: "_s + QString(200, u'ö') + u"\nArea: body"_s);
    }

    void shouldNotAskForABlankTitle()
    {
        const auto client = std::make_shared<FakeLLMClient>(LLMResult::answer(u"[\"Gym\"]"_s));

        QCOMPARE(QCoro::waitFor(GoalKeywords::aiSuggestions(u" \n\t"_s, Category::Body, client)), QStringList());
        QCOMPARE(client->asked, 0);
    }

    void shouldGiveNoWordsForAnyFailure_data()
    {
        QTest::addColumn<LLMResult>("result");
        QTest::addColumn<int>("delayMs");

        QTest::newRow("no provider") << LLMResult::failure(LLMError::noProvider()) << 0;
        QTest::newRow("an error status") << LLMResult::failure(LLMError::http(500)) << 0;
        QTest::newRow("a network failure")
            << LLMResult::failure(LLMError::network(URLLoadingCode::cannotFindHost)) << 0;
        QTest::newRow("an empty answer") << LLMResult::failure(LLMError::emptyResponse()) << 0;
        QTest::newRow("a cancellation") << LLMResult::cancelled() << 0;
        QTest::newRow("the time-out") << LLMResult::answer(u"[\"Gym\"]"_s) << 400;
    }

    void shouldGiveNoWordsForAnyFailure()
    {
        QFETCH(LLMResult, result);
        QFETCH(int, delayMs);

        const auto client = std::make_shared<FakeLLMClient>(result, std::chrono::milliseconds(delayMs));

        QCOMPARE(QCoro::waitFor(GoalKeywords::aiSuggestions(u"Laufen"_s, Category::Body, client, 50ms)), QStringList());
        QCOMPARE(client->asked, 1);
        QTRY_COMPARE(client->finished, 1);
    }
};

QTEST_GUILESS_MAIN(TestGoalKeywordSuggestions)
#include "tst_goalkeywordsuggestions.moc"
