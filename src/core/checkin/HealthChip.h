#pragma once

// What the health chip shows in each of its places, and the text of its sick capsule.

#include "model/HealthState.h"
#include "support/Calendar.h"
#include "views/UiTexts.h"

#include <QString>

namespace HealthChip {

// The top bar of the day window, the header of the wide sidebar and its day card.
enum class Style { Header, Icon, Card };

enum class Content {
    Nothing,
    ReportButton, // text and icon, to report being sick
    ReportIcon, // the same as an icon alone
    Capsule, // since when and how much work
};

// The places complement each other: the sidebar header offers the report only while healthy,
// the day card shows the capsule only while sick.
Content content(Style style, const HealthState &state);

// "since when · reduced or off" through the format "health.chip": the abbreviated weekday of the
// first sick day without full stops, or "health.since.today" when that is today or unreadable.
QString text(const HealthState &state, const QString &today, const Calendar &calendar, const UiTexts &texts);

} // namespace HealthChip
