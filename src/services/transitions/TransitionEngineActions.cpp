// The actions behind the screens' buttons: each changes the memory of the day (a joker also the
// day's history and the journal), then closes the screen, keeps the memory and decides again.

#include "Clock.h"
#include "llm/LLMClient.h"
#include "model/DayKey.h"
#include "state/AppState.h"
#include "support/AppIdAliases.h"
#include "support/Text.h"
#include "transitions/OverlayController.h"
#include "transitions/TransitionEngine.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QtConcurrent>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcTransition)

namespace {

constexpr int shortestReason = 3;
constexpr qint64 sittingBreakSeconds = 300;
constexpr qint64 sittingSnoozeSeconds = 900;

bool longEnough(const QString &reason)
{
    return Text::graphemeCount(reason.trimmed()) >= shortestReason;
}

} // namespace

void TransitionEngine::checkOut()
{
    m_memory.checkedOutAt = m_clock.now();
    m_memory.feierabendScreenDismissed = false;
    closeAndTick();
}

void TransitionEngine::extendWorkday()
{
    // Refused when the day was extended or checked out already; the screen closes either way.
    m_memory.extendWorkday(m_clock.now());
    closeAndTick();
}

bool TransitionEngine::useJoker(const QString &reason)
{
    if (!longEnough(reason))
        return false;
    const QDateTime now = m_clock.now();
    const QString day = DayKey::string(now, m_state.calendar());
    if (m_state.settings().jokersPerDay <= jokersUsed(now))
        return false;
    AppState::DayRecords history = m_state.history();
    auto record = history.find(day);
    if (record == history.end()) {
        DayRecord fresh;
        fresh.day = day;
        record = history.insert(day, fresh);
    }
    record->jokersUsed += 1;
    m_state.setHistory(history);
    // Counted and on disk before the unlock it buys.
    m_state.saveNow();
    unlock(TransitionJournal::Entry::Kind::Joker, reason, now, std::nullopt);
    return true;
}

bool TransitionEngine::useEmergency(const QString &reason)
{
    if (!longEnough(reason))
        return false;
    unlock(TransitionJournal::Entry::Kind::Emergency, reason, m_clock.now(), std::nullopt);
    return true;
}

void TransitionEngine::unlock(
    TransitionJournal::Entry::Kind kind, const QString &reason, const QDateTime &now, std::optional<int> minutes)
{
    const int m = std::max(minutes.value_or(m_state.settings().jokerMinutes), 1);
    TransitionJournal::Entry entry;
    entry.at = now;
    entry.kind = kind;
    entry.reason = reason.trimmed();
    entry.minutes = m;
    // A joker is already counted and saved: a journal that cannot be written must not cost the
    // user the unlock it bought.
    const std::optional<QString> error
        = m_journal ? m_journal->append(entry) : std::optional<QString>(u"no private folder for the journal"_s);
    if (error)
        qCCritical(lcTransition).noquote() << u"journal write failed: "_s + *error;
    m_memory.unlockedUntil = now.addSecs(qint64(m) * 60);
    m_memory.feierabendScreenDismissed = false;
    closeAndTick();
}

// Not a coroutine itself: the worker's copies are taken here, in a plain function, because GCC 12
// lets a lambda inside a coroutine capture the caller's parameter objects instead of the frame's.
QCoro::Task<WhyOutcome> TransitionEngine::judgeWhy(QString reason)
{
    if (!m_llm)
        return answered(WhyNoProvider {});
    // The state is read here, on the main thread; the text is built from the copies elsewhere.
    QFuture<QString> userText
        = QtConcurrent::run([reason, now = m_clock.now(), items = m_state.plan().items, routines = m_state.routines(),
                                settings = m_state.settings(), calendar = m_state.calendar()] {
              return WhyPrompt::userPrompt(reason, now, items, routines, settings, calendar);
          });
    return judged(std::move(userText), m_llm, m_whyTimeout, QPointer<TransitionEngine>(this));
}

QCoro::Task<WhyOutcome> TransitionEngine::judged(QFuture<QString> userText, std::shared_ptr<LLMClient> llm,
    std::chrono::milliseconds timeout, QPointer<TransitionEngine> self)
{
    const QString user = co_await userText;
    if (!self)
        co_return WhyFailed {};
    const LLMResult result = co_await llm->complete(WhyPrompt::systemPrompt(), user, timeout);
    if (const QString *answer = result.text()) {
        if (const std::optional<WhyVerdict> verdict = WhyPrompt::parse(*answer))
            co_return *verdict;
        co_return WhyFailed {};
    }
    // The time-out, a failed request or a cancellation: no verdict, but not for want of a model.
    if (const LLMError *error = result.error(); error && error->kind == LLMError::Kind::NoProvider)
        co_return WhyNoProvider {};
    co_return WhyFailed {};
}

QCoro::Task<WhyOutcome> TransitionEngine::answered(WhyOutcome outcome)
{
    co_return outcome;
}

void TransitionEngine::startBreak()
{
    m_memory.breakUntil = m_clock.now().addSecs(sittingBreakSeconds);
    m_tracker.reset();
    closeAndTick();
}

void TransitionEngine::snoozeSitting()
{
    m_memory.sittingSnoozedUntil = m_clock.now().addSecs(sittingSnoozeSeconds);
    closeAndTick();
}

void TransitionEngine::closeFeierabendScreen()
{
    // The user closed it at the computer: no return from idle may bring it straight back.
    m_lastIdle = 0;
    m_memory.feierabendScreenDismissed = true;
    closeAndTick();
}

FeierabendContent TransitionEngine::feierabendContent(const QSet<QString> &runningCLI) const
{
    const DaySettings settings = m_state.health().effective(m_state.settings());
    const QList<DetectedTool> detected = m_hooks.detectTools ? m_hooks.detectTools(runningCLI) : QList<DetectedTool>();
    FeierabendContent content;
    // A blocked entry may be stored in either form; the alias table maps the catalogue's form to
    // the desktop's.
    content.apps
        = CodingTools::lockedApps(settings.blockedBundleIDs, detected, settings.lockCodingTools, AppIdAliases::matches);
    if (m_hooks.agentRows)
        m_hooks.agentRows(content, m_clock.now(), settings);
    return content;
}
