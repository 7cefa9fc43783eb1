/*
 * Turns the edits of a title and area into one current request. `follow` drops edits that leave
 * the key as it was, `restart` cancels what is pending and arms the pause, `ask` sends the request
 * and `setWords` publishes a changed result. Each round has its own stop source, which is how a
 * late answer is told from a current one.
 */
#include "weekly/GoalKeywordJob.h"

#include "weekly/GoalKeywords.h"

GoalKeywordJob::GoalKeywordJob(GoalKeywordAdvisor::Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{ }

GoalKeywordJob::~GoalKeywordJob()
{
    // A request under way ends as cancelled; its answer finds no job.
    m_stop.request_stop();
}

void GoalKeywordJob::follow(const QString &title, Category category)
{
    // Stored even when the key is unchanged, so a pending `ask` sends the latest text.
    m_title = title;
    m_category = category;
    const QString key = GoalKeywords::jobKey(title, category);
    if (key == m_key)
        return;
    m_key = key;
    restart();
}

void GoalKeywordJob::restart()
{
    m_pause.reset();
    m_stop.request_stop();
    // A stopped source stays stopped, so the next round needs a fresh one.
    m_stop = std::stop_source();
    setWords({});
    const bool quiet = m_options.dryRun || !m_options.client || !m_options.timers;
    switch (GoalKeywords::jobStart(m_firstInput, m_title, m_category, quiet)) {
    case GoalKeywords::JobStart::RememberFirst:
        m_firstInput = GoalKeywords::inputKey(m_title, m_category);
        return;
    case GoalKeywords::JobStart::Skip:
        return;
    case GoalKeywords::JobStart::Ask:
        m_pause = m_options.timers->singleShot(m_options.pause, [this] { ask(); });
        return;
    }
}

void GoalKeywordJob::ask()
{
    m_pause.reset();
    const std::stop_token stop = m_stop.get_token();
    QCoro::connect(GoalKeywords::aiSuggestions(m_title, m_category, m_options.client, m_options.timeout, stop), this,
        [this, stop](const QStringList &words) {
            // This is the token of the asking round; `m_stop` may belong to a later one by now.
            if (!stop.stop_requested())
                setWords(words);
        });
}

void GoalKeywordJob::setWords(const QStringList &words)
{
    if (words == m_words)
        return;
    m_words = words;
    Q_EMIT wordsChanged();
}

#include "moc_GoalKeywordJob.cpp"
