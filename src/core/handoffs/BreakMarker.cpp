/*
 * Writes and reads the small JSON document that announces a break, and tells whether such a
 * document belongs to a given plan item. A marker made by forItem goes out through encoded and
 * comes back through decoded; describes then compares it with an item. That comparison works only
 * because forItem and describes shorten the title and compute the end with the same helpers and
 * the same limit.
 */
#include "handoffs/BreakMarker.h"

#include "handoffs/SafeText.h"
#include "model/PlanItem.h"
#include "support/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype titleLimit = 60;

// A JSON string literal, quotes included.
QByteArray quoted(const QString &text)
{
    // A JSON document holds an array or an object at the top, so the text is wrapped in an array
    // for escaping and the two brackets are cut off again.
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

qint64 endSeconds(const PlanItem &item)
{
    // The fraction is dropped after adding, not before: a start at 10.6 s lasting 0.5 s ends at
    // 11, where truncating the start first would give 10.
    const double end = double(item.start.toMSecsSinceEpoch()) / 1000.0 + item.duration;
    return qint64(std::trunc(end));
}

} // namespace

QString BreakMarker::defaultHandoffDir()
{
    return u"~/.kolvexa/handoffs"_s;
}

BreakMarker BreakMarker::forItem(const PlanItem &item, QString id)
{
    BreakMarker marker;
    marker.id = std::move(id);
    marker.blockTitle = SafeText::line(item.title, titleLimit, false);
    // The stored start loses its milliseconds, which is why describes allows a difference below
    // one second.
    marker.startsAt = Json::truncatedToSeconds(item.start);
    marker.endsAt = endSeconds(item);
    return marker;
}

QByteArray BreakMarker::encoded() const
{
    QByteArray out = "{\n";
    out += "  \"blockTitle\" : " + quoted(blockTitle) + ",\n";
    if (endsAt)
        out += "  \"endsAt\" : " + QByteArray::number(*endsAt) + ",\n";
    out += "  \"handoffDir\" : " + quoted(handoffDir) + ",\n";
    out += "  \"id\" : " + quoted(id) + ",\n";
    out += "  \"startsAt\" : " + quoted(Json::formatInstant(startsAt)) + "\n";
    out += "}";
    return out;
}

std::optional<BreakMarker> BreakMarker::decoded(QByteArrayView json)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue title = object.value("blockTitle"_L1);
    const QJsonValue dir = object.value("handoffDir"_L1);
    const QJsonValue id = object.value("id"_L1);
    const QJsonValue start = object.value("startsAt"_L1);
    if (!title.isString() || !dir.isString() || !id.isString() || !start.isString())
        return std::nullopt;
    const auto startsAt = Json::parseInstant(start.toString());
    if (!startsAt)
        return std::nullopt;
    BreakMarker marker;
    marker.id = id.toString();
    marker.blockTitle = title.toString();
    marker.handoffDir = dir.toString();
    marker.startsAt = *startsAt;
    const QJsonValue end = object.value("endsAt"_L1);
    if (!end.isUndefined() && !end.isNull()) {
        // Only a whole number that fits: 2^53 is where doubles stop holding every integer.
        const double seconds = end.toDouble(std::nan(""));
        // A value that is no number turns into NaN and is refused by the isDouble test. Fractions
        // such as 12.5 are refused too, so the cast below loses nothing.
        if (!end.isDouble() || std::trunc(seconds) != seconds || std::abs(seconds) > 9007199254740992.0)
            return std::nullopt;
        marker.endsAt = qint64(seconds);
    }
    return marker;
}

bool BreakMarker::describes(const PlanItem &item) const
{
    const QString title = SafeText::line(item.title, titleLimit, false);
    // Both sides are brought to the same Unicode form, since an umlaut may be one character or a
    // letter plus a combining mark.
    if (title.normalized(QString::NormalizationForm_C) != blockTitle.normalized(QString::NormalizationForm_C))
        return false;
    // Validity comes first because msecsTo gives 0 for an invalid date, which would pass as a
    // perfect match.
    if (!item.start.isValid() || !startsAt.isValid() || std::abs(item.start.msecsTo(startsAt)) >= 1000)
        return false;
    // A marker read without an end matches no item.
    return endsAt && *endsAt == endSeconds(item);
}
