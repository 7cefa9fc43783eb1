#pragma once

// The evening blocks of `TransitionPolicy::feierabendBlocks`, kept while the local day, the
// settings, the calendar and the blocks' title stay the same. The focus guard and the hand-off
// flow ask for them every few seconds, and they change at most once a day.

#include "model/DaySettings.h"
#include "model/PlanItem.h"
#include "planner/TextLookup.h"
#include "support/Calendar.h"

#include <QList>

#include <optional>

class FeierabendBlockCache
{
public:
    const QList<PlanItem> &around(const QDateTime &now, const DaySettings &settings, const Calendar &calendar,
        const TextLookup &texts = CoreTexts::germanDefault);

private:
    struct Key
    {
        QDate day;
        DaySettings settings;
        Calendar calendar;
        QString title;
        friend bool operator==(const Key &, const Key &) = default;
    };

    std::optional<Key> m_key;
    QList<PlanItem> m_blocks;
};
