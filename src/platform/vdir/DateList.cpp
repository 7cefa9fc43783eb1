/*
 * Collects the times of one property from a component's unfolded lines. For each matching line,
 * times() takes the zone from the TZID parameter through tzidParameter and the zone cache, then
 * cuts the value at its commas and lets libical read each piece. Pieces are checked singly, so a
 * bad one costs only itself.
 */
#include "vdir/DateList.h"

namespace DateList {

namespace {

// The pieces of a text cut at `separator` outside double quotes.
QList<QByteArray> unquotedPieces(const QByteArray &text, char separator)
{
    QList<QByteArray> pieces;
    bool quoted = false;
    qsizetype begin = 0;
    // Runs one step past the end to add the last piece; an empty text gives one empty piece.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) == '"')
            quoted = !quoted;
        if (i == text.size() || (text.at(i) == separator && !quoted)) {
            pieces.append(text.mid(begin, i - begin));
            begin = i + 1;
        }
    }
    return pieces;
}

QByteArray tzidParameter(const QByteArray &head)
{
    const QList<QByteArray> parameters = unquotedPieces(head, ';');
    // Piece 0 is the property name. From EXDATE;TZID="Europe/Berlin" the result is Europe/Berlin,
    // without its quotes.
    for (qsizetype i = 1; i < parameters.size(); ++i) {
        const qsizetype equals = parameters.at(i).indexOf('=');
        if (equals < 0 || parameters.at(i).left(equals).trimmed().toUpper() != "TZID")
            continue;
        QByteArray value = parameters.at(i).mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

QList<icaltimetype> times(const IcsText::Component &component, const QByteArray &name, ZoneCache &zones)
{
    QList<icaltimetype> found;
    for (const IcsText::Line &line : component.properties) {
        if (line.name != name)
            continue;
        const QByteArray tzid = tzidParameter(IcsText::head(line));
        icaltimezone *zone = tzid.isEmpty() ? nullptr : zones.zone(tzid);
        const QByteArray value = IcsText::value(line);
        for (qsizetype begin = 0; begin <= value.size();) {
            qsizetype end = value.indexOf(',', begin);
            if (end < 0)
                end = value.size();
            QByteArray piece = value.mid(begin, end - begin).trimmed();
            begin = end + 1;
            if (const qsizetype slash = piece.indexOf('/'); slash >= 0)
                piece.truncate(slash); // a period: its start
            // libical complains about what it cannot read; a value here that is no time is
            // left out quietly, as its parser leaves it.
            if (piece.size() != 8 && piece.size() != 15 && piece.size() != 16)
                continue;
            // The lengths let through fit 20240501, 20240501T090000 and 20240501T090000Z.
            icaltimetype time = icaltime_from_string(piece.constData());
            if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
                continue;
            // A value ending in Z is already UTC and stays so even when the line has a TZID.
            if (!icaltime_is_utc(time))
                time.zone = zone;
            found.append(time);
        }
    }
    return found;
}

} // namespace DateList
