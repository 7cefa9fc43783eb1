#pragma once

// Finds the video-meeting link of an item (Zoom, Google Meet, Microsoft Teams, Webex) and says
// when it can be joined.

#include "model/ItemDetails.h"
#include "model/PlanItem.h"

#include <QDateTime>
#include <QList>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace MeetingLink {

// The first meeting link in one text, always as https.
std::optional<QUrl> first(QStringView text);
// The first meeting link in the first of the texts that has one; absent texts are skipped.
std::optional<QUrl> find(const QList<std::optional<QString>> &texts);
// The meeting link of an item's details: searched in the link, the location, then the notes.
std::optional<QUrl> of(const ItemDetails &details);
// The item's meeting link while it can be joined: from ten minutes before its start until its
// end, and only while it is open.
std::optional<QUrl> joinable(const PlanItem &item, const QDateTime &now);

} // namespace MeetingLink
