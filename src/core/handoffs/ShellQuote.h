#pragma once

// The launcher scripts that start a coding agent in a terminal, and the one quoting rule every
// variable text in them goes through.
//
// A launcher is a plain `sh` script that removes its own file first, changes into a folder
// (falling back to the home folder without a message) and replaces itself with the agent,
// started by its absolute path with the prompt as its one argument.

#include <QString>

#include <optional>

namespace ShellQuote {

// The text in single quotes, each single quote inside written as '\''. Nothing for a text with a
// NUL character, which a shell would drop without a word.
std::optional<QString> quote(QStringView text);

// The launcher for the agent at `agent` in `folder` with `prompt`; nothing when a text cannot be
// quoted.
std::optional<QString> launcher(const QString &agent, const QString &folder, const QString &prompt);

// The prompts: carry on from a hand-off document, or carry out a task file.
QString resumePrompt(const QString &handoffPath);
QString taskPrompt(const QString &taskPath);

} // namespace ShellQuote
