#pragma once

// The pure side of software updates: which feed address may be used at all, what an appcast
// feed offers, and whether that is newer than the running version. Nothing here downloads or
// runs anything; the updater only ever opens a web page the feed names.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace UpdateFeed {

// Plain http is refused for every real feed. Tests point the updater at a loopback server, so
// they alone may allow http, and then only for a loopback host.
enum class Transport { HttpsOnly, HttpsOrLoopbackHttp };

// The feed address, or nothing unless it parses as a URL with the scheme https (any letter case)
// and a host that contains a dot (a bare machine name or a placeholder is refused).
std::optional<QUrl> usableURL(const std::optional<QString> &text, Transport transport = Transport::HttpsOnly);
bool isLoopbackHost(const QString &host);

// A dry run never starts the updater, whatever the feed.
bool shouldStart(const std::optional<QString> &feed, bool dryRun, Transport transport = Transport::HttpsOnly);

// One release offered by the feed.
struct Release
{
    QString version; // the machine version the comparison uses
    QString displayVersion; // what the user reads; the machine version when the feed gives none
    QString title;
    std::optional<QUrl> page; // the release's web page
    std::optional<QUrl> download; // the file the release offers; only ever opened in the browser
    friend bool operator==(const Release &, const Release &) = default;
};

struct ParseError
{
    QString message;
};

// Reads an appcast (an RSS channel whose items carry the Sparkle version elements or enclosure
// attributes). Items without a version are skipped; a document that is no well-formed RSS is an
// error.
struct Parsed
{
    QList<Release> releases;
    std::optional<ParseError> error;
};
Parsed parse(const QByteArray &xml);

// Negative when a is older than b, 0 when equal, positive when newer. Versions are compared part
// by part (runs of digits numerically, runs of letters as text, separators alike); a release
// that adds a letter part to an otherwise equal version ("2.0b1" against "2.0") is a
// pre-release and older, one that adds a number part ("2.0.1") is newer.
int compareVersions(QStringView a, QStringView b);

// The newest release that is newer than the running version, or nothing.
std::optional<Release> newestNewer(const QList<Release> &releases, QStringView currentVersion);

// The page to open for a release: its web page, else its download link, and either only when it is
// an http or https link with a host.
std::optional<QUrl> pageToOpen(const Release &release);
bool isWebLink(const QUrl &url);

} // namespace UpdateFeed
