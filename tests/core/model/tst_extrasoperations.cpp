/*
 * Checks how StoredState keeps the extras stored under item keys: editing one entry, pruning those
 * whose item is gone, and collecting image paths. The helpers build attachments and extras around
 * one fixed day, so times compare exactly. The tests fill a state in memory, run the operation,
 * then compare the keys, values or paths that result.
 */
#include "DayFixture.h"
#include "StateBuilders.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_extrasoperations {

using namespace StateBuilders;

namespace {

const DayFixture::LocalDay today; // Monday 2 March 2026, Europe/Berlin

Attachment attachment(Attachment::Kind kind, const QString &location)
{
    Attachment a;
    a.id = location;
    a.kind = kind;
    a.name = location;
    a.location = location;
    a.addedAt = today.at(u"08:00");
    return a;
}

// Leaves the attachments empty for the caller to fill. The default note gives the entry content,
// so pruning cannot be dropping it merely for being empty.
ItemExtras extrasChanged(const QDateTime &at, const QString &note = u"note"_s)
{
    ItemExtras e;
    e.note = note;
    e.updatedAt = at;
    return e;
}

} // namespace

class TestExtrasOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldStoreEditedExtras_data()
    {
        QTest::addColumn<bool>("existing"); // an entry with one attachment and a note
        QTest::addColumn<bool>("removeAttachment");
        QTest::addColumn<QString>("note"); // the note the edit sets; "-" leaves it alone
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("storedNote"); // "-" for none

        QTest::newRow("note trimmed") << false << false << u" \n Bring the key\t\n"_s << true << u"Bring the key"_s;
        // The only attachment goes and the note is blank, so nothing is left and the key itself
        // must disappear.
        QTest::newRow("last attachment gone, blank note") << true << true << u"   "_s << false << u"-"_s;
        // A blank note has to become no note: an empty string would come back from value_or as ""
        // and not match "-".
        QTest::newRow("blank note dropped, attachment kept") << true << false << u" \n"_s << true << u"-"_s;
        QTest::newRow("nothing added to a new key") << false << false << u"-"_s << false << u"-"_s;
    }
    void shouldStoreEditedExtras()
    {
        QFETCH(bool, existing);
        QFETCH(bool, removeAttachment);
        QFETCH(QString, note);
        QFETCH(bool, stored);
        QFETCH(QString, storedNote);
        StoredState state = stateOn(today.key());
        if (existing) {
            ItemExtras e = extrasChanged(today.at(u"08:00"));
            e.attachments = { attachment(Attachment::Kind::Link, u"https://example.org"_s) };
            state.extras.insert(u"t"_s, e);
        }

        // The callback assigns the note raw, so trimming and the decision to keep or drop the
        // entry have to follow it.
        state.updateExtras(u"t"_s, today.at(u"09:00"), [&](ItemExtras &e) {
            if (removeAttachment)
                e.attachments.clear();
            if (note != u"-"_s)
                e.note = note;
        });

        QCOMPARE(state.extras.contains(u"t"_s), stored);
        if (stored) {
            QCOMPARE(state.extras.value(u"t"_s).note.value_or(u"-"_s), storedNote);
            // An existing entry starts at 08:00, so 09:00 proves that the edit stamped the time it
            // was given.
            QCOMPARE(state.extras.value(u"t"_s).updatedAt, today.at(u"09:00"));
        }
    }

    void shouldKeepExtrasOfLiveItemsAndRecentOrphans()
    {
        const QDateTime now = today.at(u"12:00");
        const qint64 thirtyDays = 2'592'000;
        // Exactly 30 days (30 * 86400 s) before now. An orphan of this age already goes, while one
        // of 29 days stays.
        const QDateTime old = now.addSecs(-thirtyDays);
        StoredState state = stateOn(today.key());
        state.openTasks = { task(u"task"_s, 30) };
        // A numeric suffix is cut off to find the key, so chunked#2 keeps the extras of chunked.
        // The x in odd#x is no number: the full id is the key, and extras under odd are orphaned.
        state.plan.items = { item(u"chunked#2"_s, today.at(u"09:00"), 30), item(u"odd#x"_s, today.at(u"10:00"), 30) };
        state.fixedEvents = { fixedEvent(u"event#12"_s, today.at(u"13:00"), 30) };
        state.reminders = { Reminder { u"R"_s, u"r"_s, now, ReminderRepeat::Never, 1, std::nullopt, std::nullopt } };
        for (const QString &key : { u"task"_s, u"chunked"_s, u"odd#x"_s, u"odd"_s, u"event"_s, u"reminder:R"_s,
                 u"reminder:gone"_s, u"orphan-old"_s })
            state.extras.insert(key, extrasChanged(old));
        state.extras.insert(u"orphan-29-days"_s, extrasChanged(now.addDays(-29)));

        state.pruneExtras(now);

        QCOMPARE(state.extras.keys(),
            (QStringList { u"chunked"_s, u"event"_s, u"odd#x"_s, u"orphan-29-days"_s, u"reminder:R"_s, u"task"_s }));
    }

    void shouldListOnlyImageFiles()
    {
        StoredState state = stateOn(today.key());
        ItemExtras a = extrasChanged(today.at(u"08:00"));
        a.attachments = { attachment(Attachment::Kind::Image, u"/data/attachments/1.png"_s),
            attachment(Attachment::Kind::File, u"/home/me/report.pdf"_s),
            attachment(Attachment::Kind::Link, u"https://example.org"_s) };
        ItemExtras b = extrasChanged(today.at(u"08:00"));
        // 1.png hangs on two entries but is expected once, since the result is a set.
        b.attachments = { attachment(Attachment::Kind::Image, u"/data/attachments/1.png"_s),
            attachment(Attachment::Kind::Image, u"/data/attachments/2.jpg"_s) };
        state.extras = { { u"a"_s, a }, { u"reminder:b"_s, b } };

        QCOMPARE(state.imagePaths(), (QSet<QString> { u"/data/attachments/1.png"_s, u"/data/attachments/2.jpg"_s }));
        QVERIFY(StoredState {}.imagePaths().isEmpty());
    }
};

} // namespace tst_extrasoperations

QTEST_GUILESS_MAIN(tst_extrasoperations::TestExtrasOperations)
#include "tst_extrasoperations.moc"
