#pragma once

// A plan change read back for people: its machine-written detail as a typed value, and the
// sentence that says what the change did ("„Bericht“ moved from 09:00 to 10:15").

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

// What the change did, from the table "Review" (`review`); the names of sources come from the
// table "UI" (`ui`) and are joined as `locale` joins a list.
QString what(const PlanChange &change, const Lookup &review, const Lookup &ui, const QLocale &locale);

} // namespace PlanChangeSentence
