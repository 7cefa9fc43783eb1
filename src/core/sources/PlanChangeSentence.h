#pragma once

// A plan change read back for people: its machine-written detail as a typed value, and the four
// texts of its row in the planner log: a tag for the kind, what the change did ("„Bericht“ moved
// from 09:00 to 10:15"), why the planner did it, and the state the item is in now.

#include "model/PlanChange.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

struct PlanChangeDetail
{
    enum class Kind { Sources, Time, Move, Chunks, Postpone, Unknown, Sick };

    Kind kind = Kind::Unknown;
    QStringList texts; // the sources; the time; from and to; the raw detail when unknown
    QList<qint64> numbers; // the chunk lengths; the postpone count

    // Never fails: what does not read as the kind's form is Unknown with the raw detail.
    static PlanChangeDetail parse(PlanChange::Kind kind, const QString &detail);

    friend bool operator==(const PlanChangeDetail &, const PlanChangeDetail &) = default;
};

namespace PlanChangeSentence {

using Lookup = std::function<QString(const QString &key, const QVariantList &arguments)>;

struct Texts
{
    QString tag;
    QString what;
    QString why;
    QString state;
    friend bool operator==(const Texts &, const Texts &) = default;
};

// The texts come from the table "Review" (`review`); the names of sources come from the table
// "UI" (`ui`) and are joined as `locale` joins a list. A detail that does not read as its kind's
// form shows the quoted title as what and the raw detail as why.
Texts sentence(const PlanChange &change, const Lookup &review, const Lookup &ui, const QLocale &locale);
// The what of `sentence`, which the day window's changes card shows on its own.
QString what(const PlanChange &change, const Lookup &review, const Lookup &ui, const QLocale &locale);

} // namespace PlanChangeSentence
