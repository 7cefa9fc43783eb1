/*
 * Checks both directions of talking to the language model providers without any network: building
 * the URL, headers and body of a request, and reading the answer text or an error out of a
 * response body. It also covers the settings around that: account names, model choice, which
 * stored keys may go into a header and which base URLs are accepted. Tests call static functions
 * with values from their rows, so no client, server or stored setting is needed. JSON is mostly
 * written with single quotes and converted by json().
 */
#include "llm/LLMProviderConfig.h"
#include "llm/LLMWire.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace QTest {
// Lets a failed QCOMPARE print both results in readable form. QTest frees the text with delete[],
// hence qstrdup. The specialization has to stand before the first comparison of two LLMResult
// values, or the general template would already be in use.
template<> char *toString(const LLMResult &result)
{
    return qstrdup(result.describe().toUtf8().constData());
}
} // namespace QTest

namespace tst_llmwire {

namespace {

using Headers = QMap<QString, QString>;

// Replaces every single quote, so a text passed here cannot contain an apostrophe. Content with
// its own double quotes has to be written as an escaped QByteArray instead, as the openRouter row
// does.
QByteArray json(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

LLMResult answer(const QString &text)
{
    return LLMResult::answer(text);
}

// The two failures are kept apart: invalid means that the body does not have the expected shape,
// empty means that the shape is right but no usable text was found in it.
const LLMResult invalid = LLMResult::failure(LLMError::invalidResponse());
const LLMResult empty = LLMResult::failure(LLMError::emptyResponse());

} // namespace

class TestLLMWire : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldBuildEachProvidersRequest_data()
    {
        QTest::addColumn<LLMProvider>("provider");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("maxTokens");
        QTest::addColumn<QUrl>("base");
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<Headers>("headers");
        QTest::addColumn<QByteArray>("body");

        // An empty URL marks rows that use the provider's own base; the test then calls request()
        // without that argument.
        const QUrl official;
        // The row passes a limit of 1024, but no such member may appear in the body. Members are
        // expected in alphabetical order, as QJsonObject writes them.
        QTest::newRow("openAI, the chat body without a length limit")
            << LLMProvider::OpenAI << u"gpt-4.1-mini"_s << u"S"_s << u"U"_s << 1024 << official
            << QByteArray("https://api.openai.com/v1/chat/completions")
            << Headers { { u"Content-Type"_s, u"application/json"_s }, { u"Authorization"_s, u"Bearer k-1"_s } }
            << json("{'messages':[{'content':'S','role':'system'},{'content':'U','role':'user'}],"
                    "'model':'gpt-4.1-mini'}");
        // Non-ASCII text stays as UTF-8 bytes and a slash is not escaped; only the double quotes
        // and the line break are. This body has no length limit either, although 77 is passed.
        QTest::newRow("openRouter, umlauts, emoji and slashes written raw")
            << LLMProvider::OpenRouter << u"anthropic/claude-sonnet-5.5"_s << u"Süß ✓ a/b"_s
            << u"Grüße 🙂 \"x\"\n"_s << 77 << official
            << QByteArray("https://openrouter.ai/api/v1/chat/completions")
            << Headers { { u"Content-Type"_s, u"application/json"_s }, { u"Authorization"_s, u"Bearer k-1"_s },
                   { u"X-Title"_s, u"Mirelo"_s } }
            << QByteArray("{\"messages\":[{\"content\":\"Süß ✓ a/b\",\"role\":\"system\"},"
                          "{\"content\":\"Grüße 🙂 \\\"x\\\"\\n\",\"role\":\"user\"}],"
                          "\"model\":\"anthropic/claude-sonnet-5.5\"}");
        // The only body here that carries the token limit. The system text is a member of its own,
        // not a message, and the trailing slash of the base must not be doubled before the path.
        QTest::newRow("anthropic, the messages body with its limit, on a loopback base")
            << LLMProvider::Anthropic << u"claude-sonnet-5-5"_s << u"S"_s << u"U"_s << 1024
            << QUrl(u"http://127.0.0.1:8080/"_s) << QByteArray("http://127.0.0.1:8080/v1/messages")
            << Headers { { u"Content-Type"_s, u"application/json"_s }, { u"x-api-key"_s, u"k-1"_s },
                   { u"anthropic-version"_s, u"2023-06-01"_s } }
            << json("{'max_tokens':1024,'messages':[{'content':'U','role':'user'}],'model':'claude-sonnet-5-5',"
                    "'system':'S'}");
        QTest::newRow("gemini, the model in the path and not in the body")
            << LLMProvider::Gemini << u"gemini-2.5-flash"_s << u"S"_s << u"U"_s << 1024 << official
            << QByteArray("https://generativelanguage.googleapis.com/v1beta/models/gemini-2.5-flash:generateContent")
            << Headers { { u"Content-Type"_s, u"application/json"_s }, { u"x-goog-api-key"_s, u"k-1"_s } }
            << json("{'contents':[{'parts':[{'text':'U'}],'role':'user'}],'systemInstruction':{'parts':[{'text':'S'}]}"
                    "}");
        // Left as they are, "?" would start the query and "#" the fragment, cutting the model name
        // and the method after it out of the path. The slash stays, and "%" itself becomes %25.
        QTest::newRow("gemini, a model percent-encoded except for path characters")
            << LLMProvider::Gemini << u"my model/ä?#%"_s << u"S"_s << u"U"_s << 1024 << official
            << QByteArray("https://generativelanguage.googleapis.com/v1beta/models/my%20model/%C3%A4%3F%23%25"
                          ":generateContent")
            << Headers { { u"Content-Type"_s, u"application/json"_s }, { u"x-goog-api-key"_s, u"k-1"_s } }
            << json("{'contents':[{'parts':[{'text':'U'}],'role':'user'}],'systemInstruction':{'parts':[{'text':'S'}]}"
                    "}");
    }

    void shouldBuildEachProvidersRequest()
    {
        QFETCH(LLMProvider, provider);
        QFETCH(QString, model);
        QFETCH(QString, system);
        QFETCH(QString, user);
        QFETCH(int, maxTokens);
        QFETCH(QUrl, base);
        QFETCH(QByteArray, url);
        QFETCH(Headers, headers);
        QFETCH(QByteArray, body);

        const LLMHTTPRequest request = base.isEmpty()
            ? LLMWire::request(provider, model, u"k-1"_s, system, user, maxTokens)
            : LLMWire::request(provider, model, u"k-1"_s, system, user, maxTokens, base);

        // toEncoded() gives the bytes as they would be sent. A pretty-printed URL may show escapes
        // decoded, which would hide a mistake in the encoding.
        QCOMPARE(request.url.toEncoded(), url);
        QCOMPARE(request.headers, headers);
        // Compared byte for byte, so a change in member order or white space fails as well as a
        // change in content.
        QCOMPARE(request.body, body);
    }

    void shouldReadTheAnswerText_data()
    {
        QTest::addColumn<LLMProvider>("provider");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<LLMResult>("expected");

        const auto chat = LLMProvider::OpenAI;
        // Only the first choice counts, so the "no" of the second must not show up. A refusal
        // member that is null does not turn the answer into an error.
        QTest::newRow("chat answer with usage and a null refusal")
            << chat
            << json("{'id':'c-1','object':'chat.completion','choices':[{'index':0,'message':{'role':'assistant',"
                    "'content':'Hallo','refusal':null},'finish_reason':'stop'},{'index':1,'message':{'content':'no'}}],"
                    "'usage':{'prompt_tokens':9,'completion_tokens':1}}")
            << answer(u"Hallo"_s);
        // Blanks around a real answer are kept. Together with the row of blanks and a line break,
        // this means that blanks matter only for deciding whether an answer is empty.
        QTest::newRow("chat content with outer blanks comes untrimmed")
            << chat << json("{'choices':[{'message':{'content':'  hi \\n'}}]}") << answer(u"  hi \n"_s);
        // A number in place of the text is accepted and written out as text instead of being
        // refused.
        QTest::newRow("chat content 42 as a number")
            << LLMProvider::OpenRouter << json("{'choices':[{'message':{'content':42}}]}") << answer(u"42"_s);
        QTest::newRow("chat content of blanks and a line break")
            << chat << json("{'choices':[{'message':{'content':'  \\n '}}]}") << empty;
        QTest::newRow("chat without choices") << chat << json("{'choices':[]}") << invalid;
        // A null content is a wrong shape, not an empty answer, and the refusal text beside it is
        // not returned as the answer.
        QTest::newRow("chat refusal beside a null content")
            << chat << json("{'choices':[{'message':{'content':null,'refusal':'I cannot help.'}}]}") << invalid;
        QTest::newRow("an HTML page") << chat << QByteArray("<html><body>Bad gateway</body></html>") << invalid;
        QTest::newRow("truncated JSON") << chat << json("{'choices':[{'message':{'content':'Hal") << invalid;
        QTest::newRow("an array at the top") << chat << json("[{'choices':[]}]") << invalid;

        const auto anthropic = LLMProvider::Anthropic;
        // The texts are joined with nothing between them: "Hal" and "lo" give "Hallo". The
        // thinking block adds nothing.
        QTest::newRow("anthropic skips other blocks and joins the texts")
            << anthropic
            << json("{'id':'msg_1','type':'message','role':'assistant','content':[{'type':'thinking',"
                    "'thinking':'…'},{'type':'text','text':'Hal'},{'type':'text','text':'lo'}],'stop_reason':"
                    "'end_turn','usage':{'input_tokens':5,'output_tokens':2}}")
            << answer(u"Hallo"_s);
        // An empty content array still has the right shape, so the result is empty. A missing
        // array or a plain string in its place is invalid.
        QTest::newRow("anthropic refusal with empty content")
            << anthropic << json("{'content':[],'stop_reason':'refusal'}") << empty;
        QTest::newRow("anthropic with only other blocks")
            << anthropic << json("{'content':[{'type':'tool_use','id':'t','name':'x','input':{}}]}") << empty;
        QTest::newRow("anthropic without a content array") << anthropic << json("{'content':'Hallo'}") << invalid;

        const auto gemini = LLMProvider::Gemini;
        // The part without text is skipped, not treated as an error, and the second candidate is
        // ignored.
        QTest::newRow("gemini joins the parts with text of the first candidate")
            << gemini
            << json("{'candidates':[{'content':{'parts':[{'text':'Hal'},{'inlineData':{}},{'text':'lo'}],"
                    "'role':'model'},'finishReason':'STOP'},{'content':{'parts':[{'text':'other'}]}}],"
                    "'usageMetadata':{'promptTokenCount':4}}")
            << answer(u"Hallo"_s);
        QTest::newRow("gemini prompt feedback without candidates")
            << gemini << json("{'promptFeedback':{'blockReason':'SAFETY'}}") << invalid;
        // The candidate exists but has no parts to read, which counts as a wrong shape and not as
        // an empty answer.
        QTest::newRow("gemini candidate without content")
            << gemini << json("{'candidates':[{'finishReason':'SAFETY'}]}") << invalid;
    }

    void shouldReadTheAnswerText()
    {
        QFETCH(LLMProvider, provider);
        QFETCH(QByteArray, body);
        QFETCH(LLMResult, expected);

        QCOMPARE(LLMWire::parse(provider, body), expected);
    }

    void shouldCompareErrorsByCaseAndPayload()
    {
        QCOMPARE(LLMError::http(404), LLMError::http(404));
        // Equal numbers are not enough: the same 404 as an HTTP status and as a network code are
        // different errors.
        QVERIFY(LLMError::http(404) != LLMError::network(404));
        QVERIFY(LLMError::http(404) != LLMError::http(500));
        QVERIFY(LLMResult::cancelled() != LLMResult::failure(LLMError::noProvider()));
    }

    void shouldNameEachProvidersSettings_data()
    {
        QTest::addColumn<LLMProvider>("provider");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("modelKey");
        QTest::addColumn<QString>("defaultModel");

        QTest::newRow("openRouter") << LLMProvider::OpenRouter << u"llm-openrouter"_s << u"llm.model.openRouter"_s
                                    << u"anthropic/claude-sonnet-5.5"_s;
        QTest::newRow("anthropic") << LLMProvider::Anthropic << u"llm-anthropic"_s << u"llm.model.anthropic"_s
                                   << u"claude-sonnet-5-5"_s;
        QTest::newRow("openAI") << LLMProvider::OpenAI << u"llm-openai"_s << u"llm.model.openAI"_s << u"gpt-4.1-mini"_s;
        QTest::newRow("gemini") << LLMProvider::Gemini << u"llm-gemini"_s << u"llm.model.gemini"_s
                                << u"gemini-2.5-flash"_s;
    }

    void shouldNameEachProvidersSettings()
    {
        QFETCH(LLMProvider, provider);
        QFETCH(QString, account);
        QFETCH(QString, modelKey);
        QFETCH(QString, defaultModel);

        QCOMPARE(LLMProviderConfig::keychainAccount(provider), account);
        QCOMPARE(LLMProviderConfig::modelSettingsKey(provider), modelKey);
        QCOMPARE(LLMProviderConfig::defaultModel(provider), defaultModel);
        QCOMPARE(LLMProviderConfig::model(provider, std::nullopt), defaultModel);
        // An empty stored model counts as not set and gives the default, just like no value at
        // all. Any other text is passed on as it is, so the leading blanks of "  mine" survive.
        QCOMPARE(LLMProviderConfig::model(provider, u""_s), defaultModel);
        QCOMPARE(LLMProviderConfig::model(provider, u"  mine"_s), u"  mine"_s);
    }

    void shouldUseOnlyKeysThatFitInAHeader_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<std::optional<QString>>("expected");

        QTest::newRow("plain") << u"sk-abc"_s << std::optional(u"sk-abc"_s);
        // White space at the ends is removed before the key is checked, so a line break copied
        // along with it does no harm.
        QTest::newRow("pasted with blanks and a line break") << u"  sk-abc\r\n"_s << std::optional(u"sk-abc"_s);
        // A line break inside a header value would end that header and start another. The key is
        // refused as a whole, not cut at the break.
        QTest::newRow("a header smuggled in") << u"abc\r\nX-Injected: 1"_s << std::optional<QString>();
        QTest::newRow("a control character inside") << u"ab\u007fcd"_s << std::optional<QString>();
        // Nothing is left after trimming, and the result is no key at all instead of an empty one.
        QTest::newRow("only white space") << u" \t\n"_s << std::optional<QString>();
    }

    void shouldUseOnlyKeysThatFitInAHeader()
    {
        QFETCH(QString, stored);
        QFETCH(std::optional<QString>, expected);

        QCOMPARE(LLMProviderConfig::usableKey(stored), expected);
    }

    void shouldTalkOnlyHttpsOrLoopbackHttp_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("usable");

        QTest::newRow("https") << u"https://api.example.org"_s << true;
        // Plain http is accepted only on the loopback host, given by number or by name, because
        // such traffic does not leave the machine.
        QTest::newRow("http on 127.0.0.1") << u"http://127.0.0.1:4321"_s << true;
        QTest::newRow("http on localhost") << u"http://localhost:4321"_s << true;
        QTest::newRow("http elsewhere") << u"http://api.example.org"_s << false;
        QTest::newRow("another scheme") << u"ftp://api.example.org"_s << false;
        QTest::newRow("nothing") << QString() << false;
    }

    void shouldTalkOnlyHttpsOrLoopbackHttp()
    {
        QFETCH(QString, url);
        QFETCH(bool, usable);

        QCOMPARE(LLMProviderConfig::isUsableBaseURL(QUrl(url)), usable);
    }
};

} // namespace tst_llmwire

QTEST_GUILESS_MAIN(tst_llmwire::TestLLMWire)
#include "tst_llmwire.moc"
