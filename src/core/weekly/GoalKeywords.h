#pragma once

// Search words for goals: the built-in keyword tables, suggestions drawn from them and a goal's
// title, the tidy comma-separated patterns text, and the text side of asking a language model for
// words (the request itself is made by whoever holds a client).

#include "model/Enums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace GoalKeywords {

// A model answer is cut to this many words, and the prompt asks for no more.
inline constexpr int suggestionLimit = 6;
// The longest word a model answer may contribute, in user-perceived characters.
inline constexpr int maximumWordLength = 30;

// The built-in keywords of a category, German and English.
QStringList table(Category category);
QStringList englishTable(Category category);

// Two words are the same word when they are equal ignoring case and diacritics.
bool sameWord(QStringView a, QStringView b);
bool contains(const QStringList &words, QStringView word);

// One list of the trimmed, non-empty words of all lists, each word once; the first written form wins.
QStringList merged(const QList<QStringList> &lists);

// The keywords of both tables found in the title, in table order, then the category's keywords
// in the interface language.
QStringList suggestions(const QString &title, Category category, bool english);

// The words of a patterns text as typed: split at commas, blanks trimmed, empty pieces dropped.
QStringList patterns(const QString &text);

// The patterns text with the word added once, rewritten as "a, b, c".
QString adding(const QString &word, const QString &text);

// The fixed system text of the keyword request.
QString systemPrompt();

// The user text of the keyword request; nothing for a blank title, which is never sent.
std::optional<QString> userText(const QString &title, Category category);

// The words of a model answer: the strings of its first JSON array, trimmed, 1 to 30 characters
// and without commas, each once, at most six.
QStringList parse(const QString &answer);

// The chips to offer: the local suggestions, then the model's words, each word once, less the
// words the patterns text already holds.
QStringList chips(const QStringList &local, const QStringList &model, const QString &patternsText);

// The chip row's model job. A new job starts whenever this key changes: the title trimmed of
// white space and line breaks, "|", the area's raw value.
QString jobKey(const QString &title, Category category);
// What a job compares with the first title and area its row saw: the title as typed, "|", the
// area's raw value.
QString inputKey(const QString &title, Category category);

// A shorter trimmed title is never sent to the model.
inline constexpr int minimumTitleLength = 3;

enum class JobStart {
    RememberFirst, // the row's first job: keep `inputKey` as the first input, ask nothing
    Skip, // nothing to ask: the row's first input again, a dry run or a title too short
    Ask, // ask the model once the title and area have rested
};

// What a new job does before it waits. The title and area a row starts with never cause a request.
JobStart jobStart(const std::optional<QString> &firstInput, const QString &title, Category category, bool dryRun);

} // namespace GoalKeywords
