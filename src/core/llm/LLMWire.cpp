/*
 * Translates one question into a provider's HTTP format and its reply back into an LLMResult,
 * without sending anything itself. request joins base address, path, headers and body; parse
 * decodes the reply and leaves the provider's layout to answerText. No state links the two, so a
 * reply must be parsed with the same provider its request was built for. A new provider needs a
 * case in path, body, headers, answerText and officialBaseURL.
 */
#include "LLMWire.h"

#include "support/JSONValue.h"
#include "support/Text.h"

using namespace Qt::StringLiterals;

namespace {

// Besides letters, digits and "-._~", which are never encoded, the characters a URL path may
// carry as they are. "/" stays, so a model name with a folder ("tunedModels/x") keeps its shape.
constexpr char pathCharacters[] = "!$&'()*+,/:;=@";

QByteArray path(LLMProvider provider, const QString &model)
{
    switch (provider) {
    case LLMProvider::OpenRouter:
        return "/api/v1/chat/completions";
    case LLMProvider::Anthropic:
        return "/v1/messages";
    case LLMProvider::OpenAI:
        return "/v1/chat/completions";
    case LLMProvider::Gemini:
        // Gemini takes the model from the path, not the body. Encoding keeps a name such as "a?b"
        // inside the path as "a%3Fb", where a bare "?" would start the query.
        return "/v1beta/models/" + QUrl::toPercentEncoding(model, pathCharacters) + ":generateContent";
    }
    return {};
}

JSONValue message(const QString &role, const QString &content)
{
    return JSONValue::Object { { u"content"_s, content }, { u"role"_s, role } };
}

// Gemini wraps every text in a list of parts, for the question and the system instruction alike;
// this builds a list of one.
JSONValue textParts(const QString &text)
{
    return JSONValue::Array { JSONValue::Object { { u"text"_s, text } } };
}

// Each format places the system text differently. maxTokens is written only for Anthropic, so for
// the other providers the argument has no effect on the request.
JSONValue body(LLMProvider provider, const QString &model, const QString &system, const QString &user, int maxTokens)
{
    switch (provider) {
    case LLMProvider::OpenRouter:
    case LLMProvider::OpenAI:
        // Both providers share this chat format, in which the system text is simply the first
        // message.
        return JSONValue::Object {
            { u"messages"_s, JSONValue::Array { message(u"system"_s, system), message(u"user"_s, user) } },
            { u"model"_s, model },
        };
    case LLMProvider::Anthropic:
        // The system text is a member of its own here, beside a message list that holds only the
        // user's turn.
        return JSONValue::Object {
            { u"max_tokens"_s, maxTokens },
            { u"messages"_s, JSONValue::Array { message(u"user"_s, user) } },
            { u"model"_s, model },
            { u"system"_s, system },
        };
    case LLMProvider::Gemini:
        return JSONValue::Object {
            { u"contents"_s,
                JSONValue::Array { JSONValue::Object { { u"parts"_s, textParts(user) }, { u"role"_s, u"user"_s } } } },
            { u"systemInstruction"_s, JSONValue::Object { { u"parts"_s, textParts(system) } } },
        };
    }
    return {};
}

// The key goes in exactly as given; trimming it and refusing control characters is the work of
// LLMProviderConfig::usableKey.
QMap<QString, QString> headers(LLMProvider provider, const QString &apiKey)
{
    QMap<QString, QString> result { { u"Content-Type"_s, u"application/json"_s } };
    switch (provider) {
    case LLMProvider::OpenRouter:
        result.insert(u"Authorization"_s, u"Bearer "_s + apiKey);
        result.insert(u"X-Title"_s, u"Mirelo"_s);
        break;
    case LLMProvider::Anthropic:
        // Anthropic expects the bare key in its own header, without the "Bearer" prefix, and a
        // version header that fixes the format body and answerText rely on.
        result.insert(u"x-api-key"_s, apiKey);
        result.insert(u"anthropic-version"_s, u"2023-06-01"_s);
        break;
    case LLMProvider::OpenAI:
        result.insert(u"Authorization"_s, u"Bearer "_s + apiKey);
        break;
    case LLMProvider::Gemini:
        // Sent as a header, the key stays out of the URL.
        result.insert(u"x-goog-api-key"_s, apiKey);
        break;
    }
    return result;
}

// The member as text, when the value is an object that has it and it reads as text.
std::optional<QString> textMember(const JSONValue &value, const QString &key)
{
    const auto member = value[key];
    return member ? member->string() : std::nullopt;
}

// The first element of a non-empty array member.
std::optional<JSONValue> firstOf(const JSONValue &value, const QString &key)
{
    const auto member = value[key];
    const JSONValue::Array *array = member ? member->array() : nullptr;
    // A missing member and one that is no array both arrive as a null pointer, so this test covers
    // them together with the empty list.
    if (!array || array->isEmpty())
        return std::nullopt;
    return array->first();
}

// The texts of the blocks that have one, joined; blocks without a text are skipped. Anthropic's
// blocks also need the type "text".
std::optional<QString> joinedTexts(const std::optional<JSONValue> &blocks, bool requireTextType)
{
    const JSONValue::Array *array = blocks ? blocks->array() : nullptr;
    if (!array)
        return std::nullopt;
    QString joined;
    for (const JSONValue &block : *array) {
        if (!block.object())
            continue;
        // A block without a type is skipped too, since an empty optional never equals "text".
        if (requireTextType && textMember(block, u"type"_s) != u"text"_s)
            continue;
        if (const auto text = textMember(block, u"text"_s))
            joined += *text;
    }
    // An array without any text gives an empty string, not nothing. parse therefore reports
    // EmptyResponse for it, but InvalidResponse when the array itself is absent.
    return joined;
}

std::optional<QString> answerText(LLMProvider provider, const JSONValue &root)
{
    switch (provider) {
    case LLMProvider::OpenRouter:
    case LLMProvider::OpenAI: {
        // Only the first choice is read. If any step down to its content fails, the result is
        // nothing rather than an empty text.
        const auto choice = firstOf(root, u"choices"_s);
        const auto message = choice ? (*choice)[u"message"_s] : std::nullopt;
        return message ? textMember(*message, u"content"_s) : std::nullopt;
    }
    case LLMProvider::Anthropic:
        return joinedTexts(root[u"content"_s], true);
    case LLMProvider::Gemini: {
        const auto candidate = firstOf(root, u"candidates"_s);
        // The parts lie one level deeper than Anthropic's blocks, inside the first candidate's
        // content, and need no type to be joined.
        const auto content = candidate ? (*candidate)[u"content"_s] : std::nullopt;
        return content ? joinedTexts((*content)[u"parts"_s], false) : std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace

namespace LLMWire {

QUrl officialBaseURL(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::OpenRouter:
        return QUrl(u"https://openrouter.ai"_s);
    case LLMProvider::Anthropic:
        return QUrl(u"https://api.anthropic.com"_s);
    case LLMProvider::OpenAI:
        return QUrl(u"https://api.openai.com"_s);
    case LLMProvider::Gemini:
        return QUrl(u"https://generativelanguage.googleapis.com"_s);
    }
    return {};
}

LLMHTTPRequest request(LLMProvider provider, const QString &model, const QString &apiKey, const QString &system,
    const QString &user, int maxTokens, const QUrl &baseURL)
{
    // Built from encoded bytes: handing Qt a decoded path would let it decide the encoding anew.
    const QByteArray base = baseURL.toEncoded(
        QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
    LLMHTTPRequest result;
    // The base has lost its trailing slash and each path starts with one, so they join with
    // exactly one. Strict mode yields an invalid URL for malformed input instead of repairing it.
    result.url = QUrl::fromEncoded(base + path(provider, model), QUrl::StrictMode);
    result.headers = headers(provider, apiKey);
    // These values always have a JSON form; should writing fail anyway, the body stays empty.
    result.body = body(provider, model, system, user, maxTokens).encoded().bytes;
    return result;
}

LLMHTTPRequest request(LLMProvider provider, const QString &model, const QString &apiKey, const QString &system,
    const QString &user, int maxTokens)
{
    return request(provider, model, apiKey, system, user, maxTokens, officialBaseURL(provider));
}

// Works from the body alone and knows nothing of the HTTP status. An object without the expected
// members, such as {"error": {}}, ends as InvalidResponse.
LLMResult parse(LLMProvider provider, QByteArrayView body)
{
    const auto decoded = JSONValue::decode(body);
    // Valid JSON is not enough: a bare array or string at the root is refused as well.
    if (!decoded || !decoded.value->object())
        return LLMResult::failure(LLMError::invalidResponse());
    const auto text = answerText(provider, *decoded.value);
    if (!text)
        return LLMResult::failure(LLMError::invalidResponse());
    // Trimming serves only this test; an answer with some text in it is returned with its outer
    // white space intact.
    if (Text::trimmedWhitespaceAndNewlines(*text).isEmpty())
        return LLMResult::failure(LLMError::emptyResponse());
    return LLMResult::answer(*text);
}

} // namespace LLMWire
