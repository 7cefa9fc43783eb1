#include "MeetingLink.h"

#include "support/LinkDetector.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr std::array meetingHosts { "zoom.us"_L1, "meet.google.com"_L1, "teams.microsoft.com"_L1, "teams.live.com"_L1,
    "webex.com"_L1 };

constexpr double joinLeadSeconds = 600;

bool isMeetingHost(const QString &host)
{
    for (const QLatin1StringView meetingHost : meetingHosts) {
        if (host == meetingHost
            || (host.endsWith(meetingHost) && host.size() > meetingHost.size()
                && host.at(host.size() - meetingHost.size() - 1) == u'.'))
            return true;
    }
    return false;
}

// Every drawn card searches for links, so the pattern is compiled once and shared; it is never
// changed after construction.
const LinkDetector &detector()
{
    static const LinkDetector shared;
    return shared;
}

} // namespace

std::optional<QUrl> MeetingLink::first(QStringView text)
{
    for (QUrl url : detector().links(text)) {
        const QString scheme = url.scheme().toLower();
        if (scheme != u"http"_s && scheme != u"https"_s)
            continue;
        if (!isMeetingHost(url.host().toLower()))
            continue;
        // A bare host or "host/" names the service, not a meeting.
        if (url.path(QUrl::FullyDecoded).size() < 2)
            continue;
        url.setScheme(u"https"_s);
        if (url.isValid())
            return url;
    }
    return std::nullopt;
}

std::optional<QUrl> MeetingLink::find(const QList<std::optional<QString>> &texts)
{
    for (const std::optional<QString> &text : texts) {
        if (!text)
            continue;
        if (auto link = first(*text))
            return link;
    }
    return std::nullopt;
}

std::optional<QUrl> MeetingLink::of(const ItemDetails &details)
{
    return find({ details.url, details.location, details.notes });
}

std::optional<QUrl> MeetingLink::joinable(const PlanItem &item, const QDateTime &now)
{
    if (item.status != ItemStatus::Open || !item.details)
        return std::nullopt;
    // In seconds as doubles: durations are fractional, and any duration (even a broken one) must
    // compare without overflow. A NaN end fails the comparison and so is never joinable.
    const double nowSeconds = double(now.toMSecsSinceEpoch()) / 1000;
    const double startSeconds = double(item.start.toMSecsSinceEpoch()) / 1000;
    if (!(nowSeconds < startSeconds + item.duration))
        return std::nullopt;
    if (startSeconds - nowSeconds > joinLeadSeconds)
        return std::nullopt;
    return of(*item.details);
}
