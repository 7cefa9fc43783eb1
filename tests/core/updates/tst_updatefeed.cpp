/*
 * These tests cover the way from a configured feed address to the page a user is sent to. The
 * address is checked first, then the feed bytes are parsed into releases, the newest release above
 * the installed version is picked and a web link is chosen from it. Version comparison has its own
 * table because picking a release depends on it. The calls are static and work on literals in
 * memory, so the tests need neither a network nor shared state.
 */
#include "updates/UpdateFeed.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_updatefeed {

namespace {

// Fixtures are written with single quotes so they read well inside C++ strings.
QByteArray feed(const char *items)
{
    // The frame binds the sparkle prefix once, so the items passed in can use it without declaring
    // it. The final replace also runs over the items, which means that an apostrophe in an item's
    // text would become a double quote too.
    QByteArray xml = "<?xml version='1.0' encoding='utf-8'?>"
                     "<rss version='2.0' xmlns:sparkle='http://www.andymatuschak.org/xml-namespaces/sparkle'>"
                     "<channel><title>Kolvexa</title>";
    xml += items;
    xml += "</channel></rss>";
    return xml.replace('\'', '"');
}

} // namespace

class TestUpdateFeed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldAcceptOnlyHttpsFeedsWithADottedHost_data()
    {
        // The column holds an optional so that a setting that is absent and one that is present
        // but empty are separate rows. Both must be refused.
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<bool>("usable");
        QTest::newRow("https") << std::optional(u"https://updates.example.org/appcast.xml"_s) << true;
        QTest::newRow("scheme in capitals") << std::optional(u"HTTPS://updates.example.org/a.xml"_s) << true;
        QTest::newRow("host in capitals") << std::optional(u"https://UPDATES.Example.ORG/a.xml"_s) << true;
        QTest::newRow("plain http") << std::optional(u"http://updates.example.org/a.xml"_s) << false;
        // HTTPS alone is not enough. The host needs a dot, which rules out placeholder text and
        // bare machine names.
        QTest::newRow("placeholder host") << std::optional(u"https://updates-domain-setzen/a.xml"_s) << false;
        QTest::newRow("bare machine name") << std::optional(u"https://buildbox/a.xml"_s) << false;
        QTest::newRow("no scheme") << std::optional(u"updates.example.org/a.xml"_s) << false;
        QTest::newRow("unparseable") << std::optional(u"https://exa mple.org/%zz"_s) << false;
        QTest::newRow("empty") << std::optional(QString()) << false;
        QTest::newRow("absent") << std::optional<QString>() << false;
        QTest::newRow("file") << std::optional(u"file:///etc/appcast.xml"_s) << false;
        // Loopback gets no exception by default. The same kind of address passes in the next
        // table, where the caller asks for it through the Transport argument.
        QTest::newRow("loopback http") << std::optional(u"http://127.0.0.1:8080/a.xml"_s) << false;
    }
    void shouldAcceptOnlyHttpsFeedsWithADottedHost()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(bool, usable);
        QCOMPARE(UpdateFeed::usableURL(text).has_value(), usable);
    }

    void shouldAllowPlainHttpOnlyForLoopbackWhenAsked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usable");
        QTest::newRow("loopback v4") << u"http://127.0.0.1:8080/appcast.xml"_s << true;
        // The relaxed transport looks at the host as well as the scheme, so plain HTTP to another
        // host stays refused.
        QTest::newRow("other host") << u"http://updates.example.org/appcast.xml"_s << false;
        QTest::newRow("https still fine") << u"https://updates.example.org/appcast.xml"_s << true;
    }
    void shouldAllowPlainHttpOnlyForLoopbackWhenAsked()
    {
        QFETCH(QString, text);
        QFETCH(bool, usable);
        QCOMPARE(UpdateFeed::usableURL(text, UpdateFeed::Transport::HttpsOrLoopbackHttp).has_value(), usable);
    }

    void shouldNeverStartInADryRun()
    {
        const std::optional<QString> good = u"https://updates.example.org/appcast.xml"_s;
        QVERIFY(UpdateFeed::shouldStart(good, false));
        // The second argument is the dry-run flag, and it wins over a perfectly usable address.
        // The last check shows the other condition: without an address nothing starts, even
        // outside a dry run.
        QVERIFY(!UpdateFeed::shouldStart(good, true));
        QVERIFY(!UpdateFeed::shouldStart(std::nullopt, false));
    }

    void shouldOrderVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("equal") << u"1.4"_s << u"1.4"_s << 0;
        QTest::newRow("minor") << u"1.4"_s << u"1.5"_s << -1;
        // Components compare as numbers: 10 is greater than 9, whereas a text comparison would put
        // "1.10" before "1.9".
        QTest::newRow("numeric not textual") << u"1.10"_s << u"1.9"_s << 1;
        QTest::newRow("patch added") << u"2.0.1"_s << u"2.0"_s << 1;
        // A missing component counts as zero, so 2.0 and 2.0.0 are the same version and no update
        // is offered between them.
        QTest::newRow("trailing zero") << u"2.0.0"_s << u"2.0"_s << 0;
        QTest::newRow("pre-release older") << u"2.0b1"_s << u"2.0"_s << -1;
        // Both rules meet here. The extra zero must not make the version newer, and the b1 suffix
        // must still place it before 2.0.
        QTest::newRow("pre-release after zero") << u"2.0.0b1"_s << u"2.0"_s << -1;
        // The number after the letters is compared numerically as well: beta 2 comes before beta
        // 10.
        QTest::newRow("betas ordered") << u"2.0b2"_s << u"2.0b10"_s << -1;
        QTest::newRow("beta before rc") << u"2.0b1"_s << u"2.0rc1"_s << -1;
        // The second component has 30 digits and does not fit into a 64-bit integer. A comparison
        // that converted it to one would overflow or fail.
        QTest::newRow("huge numbers") << u"1.123456789012345678901234567890"_s << u"1.99"_s << 1;
        QTest::newRow("leading zeros") << u"1.007"_s << u"1.7"_s << 0;
        QTest::newRow("build numbers") << u"27"_s << u"103"_s << -1;
    }
    void shouldOrderVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(UpdateFeed::compareVersions(a, b), order);
        // Swapping the arguments must flip the sign. Since the values are compared exactly, the
        // result has to be -1, 0 or 1 and not just any negative or positive number.
        QCOMPARE(UpdateFeed::compareVersions(b, a), -order);
    }

    void shouldReadReleasesFromElementsAndEnclosures()
    {
        // The three items cover the places where a version may stand. The first has it in child
        // elements, the second in attributes of the enclosure, and the third has none and is
        // dropped without making the whole feed an error.
        const auto parsed = UpdateFeed::parse(feed("<item><title>Version 1.5</title>"
                                                   "<link>https://kolvexa.example.org/release/1.5</link>"
                                                   "<sparkle:version>31</sparkle:version>"
                                                   "<sparkle:shortVersionString>1.5</sparkle:shortVersionString>"
                                                   "<enclosure url='https://dl.example.org/k-1.5.tar.gz' length='9'/>"
                                                   "</item>"
                                                   "<item><title>Version 1.4</title>"
                                                   "<enclosure url='https://dl.example.org/k-1.4.tar.gz' "
                                                   "sparkle:version='27' sparkle:shortVersionString='1.4'/>"
                                                   "</item>"
                                                   "<item><title>No version</title></item>"));
        QVERIFY(!parsed.error);
        // The size is checked before the list is indexed. A failing QCOMPARE leaves the test
        // function, so a short list ends here instead of running into an invalid index below.
        QCOMPARE(parsed.releases.size(), 2);
        const UpdateFeed::Release first = parsed.releases[0];
        QCOMPARE(first.version, u"31"_s);
        QCOMPARE(first.displayVersion, u"1.5"_s);
        QCOMPARE(first.title, u"Version 1.5"_s);
        QCOMPARE(first.page, std::optional(QUrl(u"https://kolvexa.example.org/release/1.5"_s)));
        QCOMPARE(first.download, std::optional(QUrl(u"https://dl.example.org/k-1.5.tar.gz"_s)));
        QCOMPARE(parsed.releases[1].version, u"27"_s);
        QCOMPARE(parsed.releases[1].displayVersion, u"1.4"_s);
        // The second item has no link element, so its page must be absent rather than an empty
        // URL.
        QCOMPARE(parsed.releases[1].page, std::nullopt);
    }

    void shouldRefuseDocumentsThatAreNoFeed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The rows fail at different points: the first is not well-formed, the second is
        // well-formed but has the wrong root element, and the last has no bytes at all. Each must
        // set the error and return no releases.
        QTest::newRow("broken xml") << QByteArray("<rss><channel><item></channel>");
        QTest::newRow("html page") << QByteArray("<html><body>Not found</body></html>");
        QTest::newRow("empty") << QByteArray();
    }
    void shouldRefuseDocumentsThatAreNoFeed()
    {
        QFETCH(QByteArray, bytes);
        const auto parsed = UpdateFeed::parse(bytes);
        QVERIFY(parsed.error);
        QVERIFY(parsed.releases.isEmpty());
    }

    void shouldNotExpandEntitiesFromOutside()
    {
        // The title consists only of a reference to an entity that is declared as a local file.
        // The enclosure binds the sparkle prefix itself because this document does not go through
        // feed().
        const QByteArray xml = "<?xml version='1.0'?><!DOCTYPE rss [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>"
                               "<rss><channel><item><title>&x;</title>"
                               "<enclosure url='https://dl.example.org/a' sparkle:version='2' "
                               "xmlns:sparkle='http://www.andymatuschak.org/xml-namespaces/sparkle'/>"
                               "</item></channel></rss>";
        const auto parsed = UpdateFeed::parse(QByteArray(xml).replace('\'', '"'));
        // Refusing the document and returning a title without the file's content are both
        // acceptable, so the loop may also run over an empty list.
        for (const auto &release : parsed.releases)
            QVERIFY(!release.title.contains(u"root"_s));
    }

    void shouldOfferTheNewestNewerRelease()
    {
        // The newest release stands in the middle, so taking the first or the last entry would
        // fail. The remaining three fields stay at their defaults because only the version matters
        // for this choice.
        const QList<UpdateFeed::Release> releases { { u"27"_s, u"1.4"_s, {}, {}, {} },
            { u"31"_s, u"1.5"_s, {}, {}, {} }, { u"29"_s, u"1.4.2"_s, {}, {}, {} } };
        QCOMPARE(UpdateFeed::newestNewer(releases, u"27")->version, u"31"_s);
        // The installed version equals the newest one, and equal is not newer.
        QCOMPARE(UpdateFeed::newestNewer(releases, u"31"), std::nullopt);
        QCOMPARE(UpdateFeed::newestNewer({}, u"1"), std::nullopt);
    }

    void shouldOpenOnlyWebPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("download");
        QTest::addColumn<QString>("opened");
        QTest::newRow("page first") << u"https://a.example.org/r"_s << u"https://b.example.org/f"_s
                                    << u"https://a.example.org/r"_s;
        // Plain HTTP is accepted for a page that is opened, unlike for the feed address.
        QTest::newRow("download when no page")
            << QString() << u"http://b.example.org/f"_s << u"http://b.example.org/f"_s;
        QTest::newRow("file page skipped")
            << u"file:///tmp/x.sh"_s << u"https://b.example.org/f"_s << u"https://b.example.org/f"_s;
        QTest::newRow("nothing web") << u"javascript:alert(1)"_s << u"ftp://b.example.org/f"_s << QString();
    }
    void shouldOpenOnlyWebPages()
    {
        QFETCH(QString, page);
        QFETCH(QString, download);
        QFETCH(QString, opened);
        UpdateFeed::Release release { u"2"_s, u"2"_s, {}, {}, {} };
        // An empty column leaves the field unset, so these rows test a missing link and not an
        // empty URL.
        if (!page.isEmpty())
            release.page = QUrl(page);
        if (!download.isEmpty())
            release.download = QUrl(download);
        const auto url = UpdateFeed::pageToOpen(release);
        // No URL is mapped to an empty string, which is what the "nothing web" row expects after
        // both of its schemes are rejected.
        QCOMPARE(url ? url->toString() : QString(), opened);
    }
};

} // namespace tst_updatefeed

QTEST_GUILESS_MAIN(tst_updatefeed::TestUpdateFeed)
#include "tst_updatefeed.moc"
