#pragma once

// A language-model client that gives a scripted result, optionally after a delay that it sits
// out even when stopped (a client that lets go late), and counts how often it was asked and how
// often it has finished.

#include "llm/LLMClient.h"

#include <QCoroTimer>
#include <QTest>

#include <chrono>

class FakeLLMClient final : public LLMClient
{
public:
    explicit FakeLLMClient(LLMResult result, std::chrono::milliseconds delay = {})
        : m_result(std::move(result))
        , m_delay(delay)
    { }

    int asked = 0;
    int finished = 0;
    QString lastSystem;
    QString lastUser;

protected:
    QCoro::Task<LLMResult> request(QString system, QString user, std::stop_token) override
    {
        ++asked;
        lastSystem = system;
        lastUser = user;
        if (m_delay.count() > 0)
            co_await QCoro::sleepFor(m_delay);
        ++finished;
        // A copy: QCoro's co_return moves from what it is given, which would empty the script
        // for the next request.
        LLMResult result = m_result;
        co_return result;
    }

private:
    LLMResult m_result;
    std::chrono::milliseconds m_delay;
};

namespace QTest {
template<> inline char *toString(const LLMResult &result)
{
    return qstrdup(result.describe().toUtf8().constData());
}
} // namespace QTest
