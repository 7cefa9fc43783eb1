#pragma once

// What a plan change's machine-written detail says, read back into a typed value, and the four
// texts of a change row in the planner log (the day's changes card shows the `what` of them).

#include "model/Enums.h"
#include "model/PlanChange.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <variant>

struct PlanChangeDetail
{
    struct Sources
    {
        QStringList sources; // source raw values, each once, in order of first mention
        friend bool operator==(const Sources &, const Sources &) = default;
    };
    struct Time
    {
        QString time;
        friend bool operator==(const Time &, const Time &) = default;
    };
    struct Move
    {
        QString from;
        QString to;
        friend bool operator==(const Move &, const Move &) = default;
    };
    struct Chunks
    {
        QList<int> minutes;
        friend bool operator==(const Chunks &, const Chunks &) = default;
    };
    struct Postpone
    {
        int count = 0;
        friend bool operator==(const Postpone &, const Postpone &) = default;
    };
    struct Unknown
    {
        QString raw;
        friend bool operator==(const Unknown &, const Unknown &) = default;
    };
    struct Sick
    {
        friend bool operator==(const Sick &, const Sick &) = default;
    };

    std::variant<Sources, Time, Move, Chunks, Postpone, Unknown, Sick> value;

    // Never fails: a detail that does not read as its kind's form is `Unknown`; added and removed
    // changes take their time unchecked.
    static PlanChangeDetail parse(PlanChange::Kind kind, const QString &detail);

    friend bool operator==(const PlanChangeDetail &, const PlanChangeDetail &) = default;
};

struct PlanChangeSentence
{
    QString tag;
    QString what;
    QString why;
    QString state;

    friend bool operator==(const PlanChangeSentence &, const PlanChangeSentence &) = default;
};

// Looks a key up in the string table "Review"; with arguments the text is a format to fill.
using ReviewText = std::function<QString(const QString &key, const QVariantList &arguments)>;
// The display name of a source.
using SourceLabel = std::function<QString(ItemSource source)>;

// `locale` joins the source names of a merge as a list of that language ("A, B and C").
PlanChangeSentence sentence(
    const PlanChange &change, const ReviewText &review, const SourceLabel &sourceLabel, const QLocale &locale);
