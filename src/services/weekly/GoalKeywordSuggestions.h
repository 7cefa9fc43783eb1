#pragma once

// The language model's search words for a goal: the request whose texts `GoalKeywords` builds
// and whose answer it reads. It never fails towards the caller: any failure gives no words.

#include "llm/LLMClient.h"
#include "model/Enums.h"

#include <QStringList>

namespace GoalKeywords {

// How long the goal editor's keyword chips wait for the model.
inline constexpr std::chrono::seconds suggestionTimeout { 10 };

// The model's words for the goal, at most six; none for a blank title (the model is not asked),
// and none for every failure, time-out and stop.
QCoro::Task<QStringList> aiSuggestions(QString title, Category category, std::shared_ptr<LLMClient> client,
    std::chrono::milliseconds timeout = suggestionTimeout, std::stop_token stop = {});

} // namespace GoalKeywords
