/*
 * Checks how links are picked out of free text, which of them count as meeting links, and when a
 * calendar item offers its link for joining. The tests go from the general to the specific:
 * LinkDetector returns all web links, MeetingLink::first narrows a text to one meeting link, find
 * and of search several texts in a set order, and joinable adds the item's status and the time.
 * Links are compared as strings, with an empty string meaning that none was found.
 */
#include "model/MeetingLink.h"
#include "support/Json.h"
#include "support/LinkDetector.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_meetinglink {

namespace {

// The parsed value is dereferenced without a check, so the text must be a well-formed instant.
QDateTime at(const char *utc)
{
    return *Json::parseInstant(QString::fromLatin1(utc));
}

// Maps a missing link to an empty string, so the tables can give the expected result in a plain
// QString column.
QString linkText(const std::optional<QUrl> &url)
{
    return url ? url->toString() : QString();
}

// Builds an open, done or skipped event from 10:00 to 10:30 UTC. Its only link sits in the notes,
// behind other words, so joinable has to search the text and not just the link field.
PlanItem meetingAtTen(ItemStatus status, bool withDetails)
{
    PlanItem item;
    item.id = u"E1"_s;
    item.title = u"Weekly"_s;
    item.start = at("2025-03-01T10:00:00Z");
    item.duration = 1800;
    item.isFixed = true;
    item.source = ItemSource::AppleCalendar;
    item.status = status;
    if (withDetails)
        item.details = ItemDetails { u"Work"_s, u"Room 4"_s, u"Dial in: https://us02web.zoom.us/j/8123?pwd=ab"_s,
            std::nullopt, std::nullopt };
    return item;
}

} // namespace

class TestMeetingLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldFindLinksInOrderOfAppearance_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("scheme and bare host")
            << u"First https://example.com/a, then www.example.org/b and (http://x.example.net/c)."_s
            << QStringList { u"https://example.com/a"_s, u"http://www.example.org/b"_s, u"http://x.example.net/c"_s };
        // A closing bracket is kept when its opening partner is part of the link, unlike the one
        // in the row above.
        QTest::newRow("brackets inside a link are kept")
            << u"https://en.wikipedia.org/wiki/Foo_(bar)"_s
            << QStringList { u"https://en.wikipedia.org/wiki/Foo_(bar)"_s };
        QTest::newRow("angle brackets and quotes end a link")
            << u"<https://a.example.com/x>\"https://b.example.com/y\""_s
            << QStringList { u"https://a.example.com/x"_s, u"https://b.example.com/y"_s };
        QTest::newRow("other schemes are no links")
            << u"ftp://files.example.com/a mailto:me@example.com"_s << QStringList();
        // The scheme must start at a word boundary, and dotted text such as "v1.2" or "e.g" is not
        // taken for a host.
        QTest::newRow("no host inside a word") << u"xhttps://example.com/a v1.2 e.g"_s << QStringList();
        QTest::newRow("scheme without host") << u"see https:// later"_s << QStringList();
        // Scheme and host are case-insensitive and come back in lower case. The path keeps its
        // capitals, because there they can matter.
        QTest::newRow("capital scheme") << u"HTTPS://Example.COM/Path"_s
                                        << QStringList { u"https://example.com/Path"_s };
        QTest::newRow("empty") << QString() << QStringList();
    }

    void shouldFindLinksInOrderOfAppearance()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, links);
        const LinkDetector detector;
        // Rows that expect no links could not tell a broken detector from a working one, so its
        // validity is checked first.
        QVERIFY(detector.isValid());
        QStringList found;
        for (const QUrl &url : detector.links(text))
            found << url.toString();
        QCOMPARE(found, links);
    }

    void shouldFindFirstMeetingLinkInText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link");
        // The first link is skipped because its host is no meeting service. The second is returned
        // as https although the text says http, and without the full stop that ends the sentence.
        QTest::newRow("unrelated site, then zoom sub-domain over http")
            << u"Agenda: https://docs.example.com/agenda\nJoin: http://us02web.zoom.us/j/8123?pwd=ab."_s
            << u"https://us02web.zoom.us/j/8123?pwd=ab"_s;
        QTest::newRow("google meet without scheme")
            << u"Meet: meet.google.com/abc-defg-hij"_s << u"https://meet.google.com/abc-defg-hij"_s;
        // Percent escapes come back with upper-case digits, which name the same link.
        QTest::newRow("teams for organisations in angle brackets")
            << u"<https://teams.microsoft.com/l/meetup-join/19%3ameeting_x%40thread.v2/0?context=%7b%7d>"_s
            << u"https://teams.microsoft.com/l/meetup-join/19%3Ameeting_x%40thread.v2/0?context=%7B%7D"_s;
        QTest::newRow("teams for personal accounts")
            << u"https://teams.live.com/meet/9123"_s << u"https://teams.live.com/meet/9123"_s;
        QTest::newRow("webex sub-domain")
            << u"(https://acme.webex.com/meet/anna)"_s << u"https://acme.webex.com/meet/anna"_s;
        QTest::newRow("host in capitals") << u"HTTP://US02WEB.ZOOM.US/j/1"_s << u"https://us02web.zoom.us/j/1"_s;
        QTest::newRow("first of two meeting links")
            << u"https://zoom.us/j/1 or https://meet.google.com/x-y-z"_s << u"https://zoom.us/j/1"_s;
        // A meeting host alone is not a meeting. There has to be something after the slash, and
        // the row with "/j" shows that a single letter is enough.
        QTest::newRow("bare meeting host") << u"https://zoom.us"_s << QString();
        QTest::newRow("meeting host and slash") << u"https://zoom.us/"_s << QString();
        QTest::newRow("path of one letter") << u"https://zoom.us/j"_s << u"https://zoom.us/j"_s;
        QTest::newRow("other scheme") << u"ftp://zoom.us/j/1"_s << QString();
        // Hosts are matched by whole labels from the end: "us02web.zoom.us" belongs to zoom.us,
        // but "notzoom.us" does not, and neither does "zoom.us.example.com", where the name merely
        // comes first.
        QTest::newRow("host that only ends in the name") << u"https://notzoom.us/j/1"_s << QString();
        QTest::newRow("meeting host as a sub-domain") << u"https://zoom.us.example.com/j/1"_s << QString();
        // The text after the @ looks like a link without a scheme, but it is part of an address
        // and must be passed over.
        QTest::newRow("address at the meeting host") << u"mail anna@zoom.us/j/1"_s << QString();
        QTest::newRow("no link") << u"Room 4"_s << QString();
    }

    void shouldFindFirstMeetingLinkInText()
    {
        QFETCH(QString, text);
        QFETCH(QString, link);
        QCOMPARE(linkText(MeetingLink::first(text)), link);
    }

    void shouldSearchTextsInOrderAndSkipAbsentOnes_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("texts");
        QTest::addColumn<QString>("link");
        using Texts = QList<std::optional<QString>>;
        // The first two texts hold ordinary links. They must not end the search, or the meeting
        // link in the third would be missed.
        QTest::newRow("link only in the notes") << Texts { u"https://example.com/event"_s,
            u"https://maps.example.com/room"_s, u"Join https://meet.google.com/abc-defg-hij"_s }
                                                << u"https://meet.google.com/abc-defg-hij"_s;
        // The absent text is skipped and the second one wins over the third. Its link has no
        // scheme and is returned as https.
        QTest::newRow("earlier text wins")
            << Texts { std::nullopt, u"zoom.us/j/2"_s, u"https://zoom.us/j/3"_s } << u"https://zoom.us/j/2"_s;
        QTest::newRow("nothing") << Texts { std::nullopt, u"Room 4"_s } << QString();
        QTest::newRow("no texts") << Texts {} << QString();
    }

    void shouldSearchTextsInOrderAndSkipAbsentOnes()
    {
        QFETCH(QList<std::optional<QString>>, texts);
        QFETCH(QString, link);
        QCOMPARE(linkText(MeetingLink::find(texts)), link);
    }

    void shouldSearchDetailsByLinkLocationThenNotes()
    {
        // Three fields hold a different link each, so the result tells which was read first. The
        // order of the search is not that of the fields: the link field comes after location and
        // notes here but is searched before them.
        const ItemDetails details { std::nullopt, u"https://zoom.us/j/location"_s, u"https://zoom.us/j/notes"_s,
            u"https://zoom.us/j/url"_s, std::nullopt };
        QCOMPARE(linkText(MeetingLink::of(details)), u"https://zoom.us/j/url"_s);
    }

    // The window includes its start and excludes its end. For a meeting from 10:00 to 10:30 it
    // opens at 09:50:00 exactly, and 10:29:59 is the last full second in it.
    void shouldBeJoinableFromTenMinutesBeforeStartUntilEnd_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<ItemStatus>("status");
        QTest::addColumn<bool>("withDetails");
        QTest::addColumn<bool>("joinable");
        const auto row = [](const char *name, const char *now, ItemStatus status, bool details, bool joinable) {
            QTest::newRow(name) << at(now) << status << details << joinable;
        };
        row("one second too early", "2025-03-01T09:49:59Z", ItemStatus::Open, true, false);
        row("ten minutes before", "2025-03-01T09:50:00Z", ItemStatus::Open, true, true);
        row("running", "2025-03-01T10:15:00Z", ItemStatus::Open, true, true);
        row("last second", "2025-03-01T10:29:59Z", ItemStatus::Open, true, true);
        row("at the end", "2025-03-01T10:30:00Z", ItemStatus::Open, true, false);
        row("done", "2025-03-01T10:15:00Z", ItemStatus::Done, true, false);
        // 09:55 lies inside the window and the link is present, so the status alone has to rule
        // the item out.
        row("skipped", "2025-03-01T09:55:00Z", ItemStatus::Skipped, true, false);
        row("without details", "2025-03-01T10:15:00Z", ItemStatus::Open, false, false);
    }

    void shouldBeJoinableFromTenMinutesBeforeStartUntilEnd()
    {
        QFETCH(QDateTime, now);
        QFETCH(ItemStatus, status);
        QFETCH(bool, withDetails);
        QFETCH(bool, joinable);
        const auto link = MeetingLink::joinable(meetingAtTen(status, withDetails), now);
        QCOMPARE(linkText(link), joinable ? u"https://us02web.zoom.us/j/8123?pwd=ab"_s : QString());
    }

    // Comparisons with NaN are false, so a check of the end time can go either way depending on
    // how it is written. The time given is the exact start, at which a sound item would be
    // joinable, so only the duration can be the reason for returning no link.
    void shouldNotJoinItemWithBrokenDuration()
    {
        PlanItem item = meetingAtTen(ItemStatus::Open, true);
        item.duration = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!MeetingLink::joinable(item, at("2025-03-01T10:00:00Z")));
    }
};

} // namespace tst_meetinglink

QTEST_GUILESS_MAIN(tst_meetinglink::TestMeetingLink)
#include "tst_meetinglink.moc"
