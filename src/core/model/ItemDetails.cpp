/*
 * Cleans, stores and merges what a source tells about an item. Freshly pulled values go through
 * make, which trims and cuts them; texts read back from JSON are taken as they stand. Merging
 * works field by field and lets a value already present win.
 */
#include "ItemDetails.h"

#include "support/Json.h"
#include "support/Text.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype shortTextLimit = 300;
constexpr qsizetype longTextLimit = 2000;

// Absent text and text that is blank after trimming both come back as nullopt, which is what lets
// make recognise details with nothing in them.
std::optional<QString> cleaned(const std::optional<QString> &text, qsizetype limit)
{
    if (!text)
        return std::nullopt;
    // Trim first, so the limit counts what is kept; count user-perceived characters, so a cut
    // never splits an accented letter or an emoji.
    QString result = Text::leftGraphemes(Text::trimmedWhitespaceAndNewlines(*text), limit);
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

} // namespace

std::optional<ItemDetails> ItemDetails::make(const std::optional<QString> &calendarName,
    const std::optional<QString> &location, const std::optional<QString> &notes, const std::optional<QString> &url,
    const std::optional<QDateTime> &deadline)
{
    // Filled by position, so the order must follow the fields of the struct; two swapped texts
    // would still compile.
    const ItemDetails details { cleaned(calendarName, shortTextLimit), cleaned(location, shortTextLimit),
        cleaned(notes, longTextLimit), cleaned(url, longTextLimit), Json::storableInstant(deadline) };
    // Comparing with default details covers a field added later without a change here.
    if (details == ItemDetails())
        return std::nullopt;
    return details;
}

ItemDetails ItemDetails::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader r(json);
    ItemDetails details;
    details.calendarName = r.optional<QString>("calendarName"_L1);
    details.location = r.optional<QString>("location"_L1);
    details.notes = r.optional<QString>("notes"_L1);
    details.url = r.optional<QString>("url"_L1);
    details.deadline = r.optional<QDateTime>("deadline"_L1);
    return details;
}

QJsonValue ItemDetails::toJson() const
{
    return Json::ObjectWriter()
        .setOptional("calendarName"_L1, calendarName)
        .setOptional("location"_L1, location)
        .setOptional("notes"_L1, notes)
        .setOptional("url"_L1, url)
        .setOptional("deadline"_L1, deadline)
        .object();
}

ItemDetails ItemDetails::filled(const std::optional<ItemDetails> &other) const
{
    if (!other)
        return *this;
    // With location "Room 2" here, and location "Room 5" and notes in the other, the result has
    // "Room 2" and the other's notes. An empty text still counts as present.
    ItemDetails result = *this;
    if (!result.calendarName)
        result.calendarName = other->calendarName;
    if (!result.location)
        result.location = other->location;
    if (!result.notes)
        result.notes = other->notes;
    if (!result.url)
        result.url = other->url;
    if (!result.deadline)
        result.deadline = other->deadline;
    return result;
}
