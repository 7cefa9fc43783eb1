/*
 * Decides whether a feed address may be used, reads the releases out of the feed's XML and picks
 * the one worth offering. shouldStart and usableURL guard the start; parse then turns the bytes
 * into releases, newestNewer chooses among them with compareVersions, and pageToOpen finds a link
 * for the choice. Links are only parsed while reading and are checked for a web scheme at the end,
 * so a link taken straight from a Release has not had that check. Every result depends on the
 * arguments alone.
 */
#include "updates/UpdateFeed.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace UpdateFeed {

namespace {

// Compared as plain text to identify the elements and never fetched. The prefix a feed binds to it
// does not matter, but the spelling must match exactly.
constexpr auto sparkleNamespace = "http://www.andymatuschak.org/xml-namespaces/sparkle"_L1;

bool isSparkle(const QXmlStreamReader &xml, QLatin1StringView name)
{
    return xml.namespaceUri() == sparkleNamespace && xml.name() == name;
}

// A relative link is dropped because there is no base address to resolve it against. Any scheme is
// accepted here; isWebLink narrows that down later.
std::optional<QUrl> linkFrom(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

enum class PartKind { Number, Text, Separator };

// The text is a view into the version string, which must outlive the part.
struct Part
{
    PartKind kind;
    QStringView text;
};

// Only ASCII digits count as numbers, since compareNumbers relies on their character order.
// Whatever is neither such a digit nor a letter separates.
PartKind kindOf(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return PartKind::Number;
    if (c.isLetter())
        return PartKind::Text;
    return PartKind::Separator;
}

// "2.0b12" gives five parts: "2", ".", "0", "b" and "12". An empty version gives none.
QList<Part> partsOf(QStringView version)
{
    QList<Part> parts;
    qsizetype start = 0;
    while (start < version.size()) {
        const PartKind kind = kindOf(version[start]);
        qsizetype end = start + 1;
        // Each separator character is its own part; digits and letters form runs.
        if (kind != PartKind::Separator) {
            while (end < version.size() && kindOf(version[end]) == kind)
                ++end;
        }
        parts.append({ kind, version.sliced(start, end - start) });
        start = end;
    }
    return parts;
}

// Digit runs of any length: drop leading zeros, then the longer run is the larger number.
int compareNumbers(QStringView a, QStringView b)
{
    // The last digit stays, so "000" becomes "0" and equals it. "010" against "9" becomes "10"
    // against "9" and is larger by length; nothing is converted to an integer, so long build
    // numbers can't overflow.
    while (a.size() > 1 && a.front() == u'0')
        a = a.sliced(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.sliced(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// Decides when two versions differ in kind at the same place: text is oldest, then a separator,
// then a number. In "2.0b1" against "2.0.1" the fourth parts are "b" and ".", so the first is
// older.
int rank(PartKind kind)
{
    switch (kind) {
    case PartKind::Text:
        return 0;
    case PartKind::Separator:
        return 1;
    case PartKind::Number:
        return 2;
    }
    return 0;
}

// String comparison promises only the sign of its result, so it is brought down to -1, 0 or 1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

bool isLoopbackHost(const QString &host)
{
    const QString lower = host.toLower();
    return lower == "127.0.0.1"_L1 || lower == "::1"_L1 || lower == "localhost"_L1;
}

std::optional<QUrl> usableURL(const std::optional<QString> &text, Transport transport)
{
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    // Text without a scheme can still be a valid, relative URL, hence the second test.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    // Plain http needs both the caller's permission and a loopback host; either alone is refused.
    const bool loopbackHttp
        = transport == Transport::HttpsOrLoopbackHttp && scheme == "http"_L1 && isLoopbackHost(host);
    if (scheme != "https"_L1 && !loopbackHttp)
        return std::nullopt;
    if (host.isEmpty() || !host.contains(u'.'))
        return std::nullopt;
    return url;
}

bool shouldStart(const std::optional<QString> &feed, bool dryRun, Transport transport)
{
    if (dryRun)
        return false;
    return usableURL(feed, transport).has_value();
}

Parsed parse(const QByteArray &bytes)
{
    Parsed result;
    QXmlStreamReader xml(bytes);
    bool sawRss = false;
    // Set only between the start and the end of an item, so the title and link of the channel
    // itself are passed over.
    std::optional<Release> item;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == "rss"_L1 && xml.namespaceUri().isEmpty()) {
                sawRss = true;
            } else if (xml.name() == "item"_L1 && xml.namespaceUri().isEmpty()) {
                item = Release {};
            } else if (item) {
                // The namespace is tested along with the name, or a title or link from an
                // extension namespace would overwrite the item's own. readElementText moves on to
                // the closing tag, so the loop goes on behind the element.
                if (xml.namespaceUri().isEmpty() && xml.name() == "title"_L1) {
                    item->title = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                } else if (xml.namespaceUri().isEmpty() && xml.name() == "link"_L1) {
                    item->page = linkFrom(xml.readElementText(QXmlStreamReader::SkipChildElements));
                } else if (isSparkle(xml, "version"_L1)) {
                    item->version = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                } else if (isSparkle(xml, "shortVersionString"_L1)) {
                    item->displayVersion = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                } else if (xml.namespaceUri().isEmpty() && xml.name() == "enclosure"_L1) {
                    const auto attributes = xml.attributes();
                    item->download = linkFrom(attributes.value(""_L1, "url"_L1).toString());
                    const auto version = attributes.value(sparkleNamespace, "version"_L1).trimmed();
                    // The version elements win over the attributes in either order: one read
                    // earlier is kept because only an empty field is filled, and one read later
                    // overwrites.
                    if (item->version.isEmpty() && !version.isEmpty())
                        item->version = version.toString();
                    const auto shortVersion = attributes.value(sparkleNamespace, "shortVersionString"_L1).trimmed();
                    if (item->displayVersion.isEmpty() && !shortVersion.isEmpty())
                        item->displayVersion = shortVersion.toString();
                }
            }
        } else if (token == QXmlStreamReader::EndElement && item && xml.name() == "item"_L1
            && xml.namespaceUri().isEmpty()) {
            // Without a machine version there is nothing to compare, so the item can't be offered.
            if (!item->version.isEmpty()) {
                if (item->displayVersion.isEmpty())
                    item->displayVersion = item->version;
                result.releases.append(*item);
            }
            item.reset();
        }
    }
    // Malformed XML discards the releases read before the error, so a feed that breaks off halfway
    // offers nothing. A well-formed RSS feed without items is no error, just an empty list.
    if (xml.hasError()) {
        result.releases.clear();
        result.error = ParseError { xml.errorString() };
    } else if (!sawRss) {
        result.error = ParseError { u"the feed is no RSS document"_s };
    }
    return result;
}

int compareVersions(QStringView a, QStringView b)
{
    const QList<Part> left = partsOf(a);
    const QList<Part> right = partsOf(b);
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        const Part &l = left[i];
        const Part &r = right[i];
        if (l.kind != r.kind)
            return rank(l.kind) < rank(r.kind) ? -1 : 1;
        int order = 0;
        // Two separators count as equal whatever the character, so "2-0" equals "2.0".
        if (l.kind == PartKind::Number)
            order = compareNumbers(l.text, r.text);
        else if (l.kind == PartKind::Text)
            order = l.text.compare(r.text, Qt::CaseInsensitive);
        if (order != 0)
            return sign(order);
    }
    if (left.size() == right.size())
        return 0;
    // The longer version decides by the first part the shorter one lacks that is neither a
    // separator nor a zero: text marks a pre-release (older), a number a later release (newer).
    // So "2.0.0" equals "2.0", "2.0.1" is newer and "2.0b1" older.
    const bool leftLonger = left.size() > right.size();
    const QList<Part> &longer = leftLonger ? left : right;
    // Walks past what adds no meaning: for "2.0.0b1" against "2.0" it skips "." and "0" and stops
    // at "b", which makes the longer one older.
    qsizetype next = common;
    while (next < longer.size()
        && (longer[next].kind == PartKind::Separator
            || (longer[next].kind == PartKind::Number && compareNumbers(longer[next].text, u"0") == 0)))
        ++next;
    if (next == longer.size())
        return 0;
    // Worked out from the longer version's side and turned round when that is the right one: "2.0"
    // against "2.0.1" gives -1.
    const int longerIsNewer = longer[next].kind == PartKind::Text ? -1 : 1;
    return leftLonger ? longerIsNewer : -longerIsNewer;
}

// Among equal versions the first in the feed wins. Pre-releases are not filtered out: "2.1b1" is
// offered to a running "2.0".
std::optional<Release> newestNewer(const QList<Release> &releases, QStringView currentVersion)
{
    std::optional<Release> best;
    for (const Release &release : releases) {
        if (compareVersions(release.version, currentVersion) <= 0)
            continue;
        if (!best || compareVersions(release.version, best->version) > 0)
            best = release;
    }
    return best;
}

// Looser than usableURL: plain http will do and the host needs no dot, as the link goes to the
// browser.
bool isWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http"_L1 || scheme == "https"_L1) && !url.host().isEmpty();
}

// A page link that is present but no web link also falls through to the download.
std::optional<QUrl> pageToOpen(const Release &release)
{
    if (release.page && isWebLink(*release.page))
        return release.page;
    if (release.download && isWebLink(*release.download))
        return release.download;
    return std::nullopt;
}

} // namespace UpdateFeed
