#pragma once

// What a goal's keyword chips need to ask the language model for words: the one router, where
// the wait for a pause in typing comes from, and whether this is a dry run (which never asks a
// model). The composition root makes one and hands it to the views; each chip row runs its own
// `GoalKeywordJob` over it.

#include "weekly/GoalKeywordSuggestions.h"

#include <QObject>

#include <chrono>
#include <memory>

class TimerSource;

class GoalKeywordAdvisor : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        std::shared_ptr<LLMClient> client; // none asks nothing
        TimerSource *timers = nullptr; // required; must outlive the jobs
        bool dryRun = false;
        // How long the title and area must rest before the model is asked.
        std::chrono::milliseconds pause { 1000 };
        std::chrono::milliseconds timeout = GoalKeywords::suggestionTimeout;
    };

    explicit GoalKeywordAdvisor(Options options, QObject *parent = nullptr)
        : QObject(parent)
        , m_options(std::move(options))
    { }

    const Options &options() const { return m_options; }

private:
    Options m_options;
};
