#pragma once

// The language model's words for one chip row. It follows the row's title and area; each change
// of the trimmed title or the area drops the words shown, stops the wait or request under way
// and, unless the row is back at its first input, the title is too short or this is a dry run,
// asks the model once the two have rested for the pause. An answer that arrives after a change,
// or after the job is gone, is dropped. Main thread only.

#include "TimerSource.h"
#include "weekly/GoalKeywordAdvisor.h"

#include <QObject>
#include <QStringList>

#include <optional>
#include <stop_token>

class GoalKeywordJob : public QObject
{
    Q_OBJECT

public:
    explicit GoalKeywordJob(GoalKeywordAdvisor::Options options, QObject *parent = nullptr);
    ~GoalKeywordJob() override;

    // The row's title and area: the first call is what the row starts with, which never asks.
    void follow(const QString &title, Category category);

    // The model's words for the current title and area; none until it answered.
    const QStringList &words() const { return m_words; }

Q_SIGNALS:
    void wordsChanged();

private:
    void restart();
    void ask();
    void setWords(const QStringList &words);

    GoalKeywordAdvisor::Options m_options;
    QString m_title;
    Category m_category = Category::Focus;
    std::optional<QString> m_key;
    std::optional<QString> m_firstInput;
    std::unique_ptr<TimerSource::Timer> m_pause;
    std::stop_source m_stop;
    QStringList m_words;
};
