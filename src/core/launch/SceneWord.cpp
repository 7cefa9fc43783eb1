/*
 * Reads one scene word into a typed value without acting on it. `read` tries the fixed words
 * first, then the prefixes, and in sample mode the words of the sample days. Once a prefix has
 * matched, its branch decides the result: an argument it cannot use ends the reading, and no later
 * branch is tried.
 */
#include "launch/SceneWord.h"

#include "support/Json.h"

using namespace Qt::StringLiterals;

namespace Scene {

namespace {

// The argument after `prefix`, or nothing when the word doesn't start with it.
std::optional<QString> argumentAfter(const QString &word, QLatin1StringView prefix)
{
    if (!word.startsWith(prefix))
        return std::nullopt;
    return word.mid(prefix.size());
}

// Empty pieces vanish, so a missing argument lowers the count, which the callers compare with 3.
QStringList pieces(const QString &word)
{
    return word.split(u':', Qt::SkipEmptyParts);
}

// Compares whole words, so "routines" and "routines:list" are separate entries that open the same
// pane on different tabs.
std::optional<Word> readFixed(const QString &word)
{
    if (word == "closeLock"_L1)
        return CloseLock {};
    if (word == "feierabendPreview"_L1)
        return FeierabendPreview { false };
    if (word == "feierabendPreview:open"_L1)
        return FeierabendPreview { true };
    if (word == "why"_L1)
        return SimulateReturn {};
    if (word == "pill:open"_L1)
        return PillOpen {};
    if (word == "checkIn:submit"_L1)
        return CheckIn { false };
    if (word == "checkInFull"_L1)
        return CheckInRitual {};
    if (word == "checkInNow"_L1)
        return CheckIn { true };
    if (word == "checkoutFull"_L1)
        return CheckoutRitual { false };
    if (word == "checkoutFull:again"_L1)
        return CheckoutRitual { true };
    if (word == "checkoutPreview"_L1)
        return CheckoutPreview {};
    if (word == "week"_L1)
        return Progress { DayView::Destination::Week, std::nullopt };
    if (word == "routines"_L1)
        return Progress { DayView::Destination::Routines, RoutinesTab::Overview };
    if (word == "routines:list"_L1)
        return Progress { DayView::Destination::Routines, RoutinesTab::Routines };
    if (word == "overdue"_L1)
        return OverdueList {};
    if (word == "newReminder"_L1)
        return NewReminder {};
    if (word == "handoffResume"_L1)
        return HandoffResume {};
    if (word == "bugReport"_L1)
        return BugReport {};
    return std::nullopt;
}

// "startNow:abc:25" gives the id "abc" and 25 minutes. "startNow::25" has two pieces and an id
// containing ":" makes more than three, so both read as nothing.
std::optional<Word> readStartNow(const QString &word)
{
    const QStringList parts = pieces(word);
    if (parts.size() != 3)
        return std::nullopt;
    bool isNumber = false;
    const int minutes = parts[2].toInt(&isNumber, 10);
    if (!isNumber)
        return std::nullopt;
    return StartNow { parts[1], minutes };
}

std::optional<Word> readSampleWord(const QString &word)
{
    if (const auto edge = argumentAfter(word, "dock:"_L1)) {
        if (const auto value = Json::fromRawValue<SidebarEdge>(*edge))
            return Dock { *value };
        return std::nullopt;
    }
    // Any mode is accepted, even an unknown or empty one; the methods of `Dense` then answer false
    // and `Nothing`.
    if (const auto mode = argumentAfter(word, "dense:"_L1))
        return Dense { *mode };
    if (word == "empty"_L1)
        return Empty {};
    if (word.startsWith("sick:"_L1)) {
        const QStringList parts = pieces(word);
        if (parts.size() != 3)
            return std::nullopt;
        // Only the exact words "richtig" and "frei" change the outcome: "sick:richtig:frei" is
        // heavy without work, while other words in their places mean light and able to work.
        return Sick { parts[1] == "richtig"_L1 ? SickSeverity::Heavy : SickSeverity::Light, parts[2] != "frei"_L1 };
    }
    return std::nullopt;
}

} // namespace

// The modes overlap on purpose-built lines: "undated" is late, opens the overdue list and shows
// undated items, "overdue" does the first two, and "tidy" is late with the list closed.
bool Dense::late() const
{
    return mode == "overdue"_L1 || mode == "undated"_L1 || mode == "tidy"_L1;
}

bool Dense::listShowsUndated() const
{
    return mode == "undated"_L1;
}

bool Dense::overdueListOpen() const
{
    return mode == "overdue"_L1 || mode == "undated"_L1;
}

Dense::Follow Dense::follow() const
{
    if (mode == "reorder"_L1)
        return Follow::Reorder;
    if (mode == "tidy"_L1)
        return Follow::TidyUp;
    return Follow::Nothing;
}

std::optional<Word> read(const QString &word, bool sampleMode)
{
    if (auto fixed = readFixed(word))
        return fixed;
    // The argument may be empty: "done:" still yields a word, with an empty id.
    if (const auto id = argumentAfter(word, "done:"_L1))
        return ToggleDone { *id };
    if (word.startsWith("startNow:"_L1))
        return readStartNow(word);
    if (const auto section = argumentAfter(word, "settings:"_L1)) {
        if (const auto value = Json::fromRawValue<SettingsSection>(*section))
            return Settings { *value };
        return std::nullopt;
    }
    if (const auto id = argumentAfter(word, "blockStart:"_L1))
        return BlockStart { *id };
    // Unlike an unknown settings section, an unknown source still yields a word, because the empty
    // value has a meaning of its own.
    if (const auto source = argumentAfter(word, "source:"_L1))
        return SourceInfo { Json::fromRawValue<ItemSource>(*source) };
    if (const auto id = argumentAfter(word, "detail:"_L1))
        return Detail { *id };
    if (const auto id = argumentAfter(word, "segment:"_L1))
        return Segment { *id };
    if (const auto id = argumentAfter(word, "event:"_L1))
        return EventDetails { *id };
    // No prefix above overlaps a sample word, so outside sample mode those words name nothing.
    if (sampleMode)
        return readSampleWord(word);
    return std::nullopt;
}

} // namespace Scene
