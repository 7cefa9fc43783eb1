#pragma once

// The small shared vocabulary of the records: each case's raw value is its name, and that raw
// value is also its JSON form.

#include "support/Json.h"

#include <QHashFunctions>

enum class Category { Focus, Body, Learning, Sales, Family, Project, Pause };
enum class ItemSource { Routine, AppleCalendar, AppleReminders, Yarvo, Google, QuickInput, Manual };
enum class ItemStatus { Open, Done, Skipped };
enum class Energy { Low, Normal, High };
enum class RoutineAnchor { Clock, AfterWake, BeforeSleep };
enum class LLMProvider { OpenRouter, Anthropic, OpenAI, Gemini };

template<> struct Json::EnumNames<Category>
{
    static constexpr std::array<std::string_view, 7> names { "focus", "body", "learning", "sales", "family", "project",
        "pause" };
};
template<> struct Json::EnumNames<ItemSource>
{
    static constexpr std::array<std::string_view, 7> names { "routine", "appleCalendar", "appleReminders", "yarvo",
        "google", "quickInput", "manual" };
};
template<> struct Json::EnumNames<ItemStatus>
{
    static constexpr std::array<std::string_view, 3> names { "open", "done", "skipped" };
};
template<> struct Json::EnumNames<Energy>
{
    static constexpr std::array<std::string_view, 3> names { "low", "normal", "high" };
};
template<> struct Json::EnumNames<RoutineAnchor>
{
    static constexpr std::array<std::string_view, 3> names { "clock", "afterWake", "beforeSleep" };
};
template<> struct Json::EnumNames<LLMProvider>
{
    static constexpr std::array<std::string_view, 4> names { "openRouter", "anthropic", "openAI", "gemini" };
};

// Focus, sales and project count as work; the other four do not.
constexpr bool isWork(Category category)
{
    return category == Category::Focus || category == Category::Sales || category == Category::Project;
}

// The source part of a source key: "<raw value>:<identifier at the source>".
QString sourceKey(ItemSource source, const QString &identifier);

// Calendar, reminders, the task service and Google come from outside; routines, quick input and
// manual items are our own.
bool isExternal(ItemSource source);
