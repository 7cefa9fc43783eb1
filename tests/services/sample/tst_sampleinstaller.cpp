#include "RecordMetaTypes.h"
#include "StateFixture.h"
#include "contacts/ContactListFile.h"
#include "contacts/ContactListPane.h"
#include "sample/SampleInstaller.h"
#include "sample/SamplePicture.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_sampleinstaller {

using StateFixture::Harness;

namespace {

const QStringList sampleMode { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s };

// The sample state of a demonstration: in memory, with the attachment folder below the
// harness's private runtime folder, and an installer whose real time is the harness's clock.
struct Demo
{
    explicit Demo(const QStringList &arguments = sampleMode, const QString &clockTime = u"09:00"_s)
        : harness(clockTime)
        , state(harness.make(arguments, false))
        , installer(*state, harness.day.calendar(), TestSwitches::fromArguments(arguments),
              [this] { return harness.clock.now(); })
    { }

    QString folder() const { return state->attachmentFiles().directory; }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files); }
    const PlanItem &item(const QString &id) const
    {
        const QList<PlanItem> &items = state->plan().items;
        return *std::find_if(items.cbegin(), items.cend(), [&](const PlanItem &i) { return i.id == id; });
    }

    Harness harness;
    std::unique_ptr<AppState> state;
    SampleInstaller installer;
};

// The number of distinct colours in the picture, up to `enough`.
int colours(const QImage &image, int enough)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height() && seen.size() < enough; y += 4)
        for (int x = 0; x < image.width() && seen.size() < enough; x += 4)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

} // namespace

class TestSampleInstaller : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldLayTheBaseDayOnTheRealDayWithItsPlannerRun()
    {
        // given: the state's time moved to tomorrow, as a test clock would
        Demo demo;
        const Calendar &calendar = demo.harness.day.calendar();
        demo.state->setNow(calendar.addDays(demo.harness.day.at(u"00:30"), 1));
        QSignalSpy planned(demo.state.get(), &AppState::lastPlannerRunChanged);
        // when
        demo.installer.installBaseDay(640, true);
        // then: today of the real clock, as laid out, not replanned
        QCOMPARE(demo.state->plan().day, demo.harness.day.key());
        QCOMPARE(demo.state->now(), demo.harness.day.at(u"10:40"));
        QCOMPARE(demo.state->lastPlannerRun(), std::optional(demo.harness.day.at(u"10:38")));
        QCOMPARE(planned.count(), 1);
        QCOMPARE(demo.item(u"gym"_s).start, demo.harness.day.at(u"12:00"));
        QCOMPARE(demo.state->plan().deferred.size(), 1);
        QVERIFY(!demo.state->replanNote());
    }

    void shouldWriteTheSampleFilesIntoTheAttachmentFolder()
    {
        // given
        Demo demo;
        // when
        demo.installer.installBaseDay(640, true);
        // then: the PDF by its name, and the picture under a new name, both in the folder
        const QString pdf = QDir(demo.folder()).filePath(u"$100M Offers.pdf"_s);
        QCOMPARE(StateFixture::readAll(pdf), QByteArray("%PDF-1.4\n"));
        QCOMPARE(demo.state->extras().value(u"vertrieb"_s).attachments.first().location, pdf);

        const QList<Attachment> tyres = demo.state->extras().value(u"reminder:reifen"_s).attachments;
        QCOMPARE(tyres.size(), 2);
        QCOMPARE(tyres[0].kind, Attachment::Kind::Image);
        QCOMPARE(tyres[0].name, u"reifengroesse.png"_s);
        QCOMPARE(QFileInfo(tyres[0].location).absolutePath(), demo.folder());
        QVERIFY(tyres[0].location.endsWith(u".png"_s));
        QCOMPARE(tyres[1].kind, Attachment::Kind::Link);
        QCOMPARE(demo.files().size(), 3);
        // the outreach block points at its list, written beside them, whose contacts parse
        const QString list = QDir(demo.folder()).filePath(u"Kontakte-Outreach.md"_s);
        QVERIFY(demo.item(u"linkedin"_s).action == ItemAction::linkedInList(list));
        const ContactListFile::Result read = ContactListFile::read(list);
        QVERIFY(read.read);
        QCOMPARE(read.read->contacts.size(), 5);
        QCOMPARE(ContactListPane::products(read.read->contacts), (QStringList { u"Kolvexa"_s, u"Fokus-Coaching"_s }));

        QImage picture;
        QVERIFY(picture.loadFromData(StateFixture::readAll(tyres[0].location), "PNG"));
        QCOMPARE(picture.size(), QSize(SamplePicture::width, SamplePicture::height));
        QVERIFY(colours(picture, 16) >= 16);
        QCOMPARE(demo.state->reminders().size(), 2);
    }

    void shouldLeaveThePictureOutWhenTheFolderCannotBeWritten()
    {
        // given: a plain file where the attachment folder should be
        Demo demo;
        QVERIFY(QDir(demo.folder()).removeRecursively());
        StateFixture::writeAll(demo.folder(), "in the way");
        // when
        demo.installer.installBaseDay(640, true);
        // then: the link alone; the PDF's attachment still points where the file should be
        const QList<Attachment> tyres = demo.state->extras().value(u"reminder:reifen"_s).attachments;
        QCOMPARE(tyres.size(), 1);
        QCOMPARE(tyres[0].kind, Attachment::Kind::Link);
        const QList<Attachment> vertrieb = demo.state->extras().value(u"vertrieb"_s).attachments;
        QCOMPARE(vertrieb.size(), 2);
        QVERIFY(!QFile::exists(vertrieb[0].location));
    }

    void shouldKeepExtrasAndRemindersOutsideSampleMode()
    {
        // given: a dry run without sample data, with a reminder of its own
        Demo demo({ u"-kolvexaDryRun"_s, u"yes"_s });
        Reminder own;
        own.id = u"own"_s;
        own.title = u"Own"_s;
        own.due = demo.harness.day.at(u"18:00");
        demo.state->setReminders({ own });
        // when
        demo.installer.installBaseDay(640, true);
        // then: the day is there, nothing of the attachment step
        QCOMPARE(demo.state->plan().items.size(), 12);
        QCOMPARE(demo.state->reminders(), QList<Reminder> { own });
        QVERIFY(demo.state->extras().isEmpty());
    }

    void shouldInstallTheDenseDayWithoutReplanning_data()
    {
        QTest::addColumn<bool>("late");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("plannedAt");
        QTest::newRow("morning") << false << u"07:40"_s << u"07:38"_s;
        QTest::newRow("late") << true << u"11:10"_s << u"11:08"_s;
    }

    void shouldInstallTheDenseDayWithoutReplanning()
    {
        QFETCH(bool, late);
        QFETCH(QString, now);
        QFETCH(QString, plannedAt);
        // given
        Demo demo;
        demo.installer.installBaseDay(640, true);
        // when
        demo.installer.installDenseDay(late);
        // then: the overlaps stay as laid out
        const StateFixture::Day &day = demo.harness.day;
        QCOMPARE(demo.state->now(), day.at(now));
        QCOMPARE(demo.state->lastPlannerRun(), std::optional(day.at(plannedAt)));
        QCOMPARE(demo.state->plan().items.size(), 14);
        QCOMPARE(demo.item(u"deep"_s).start, day.at(u"08:30"));
        QCOMPARE(demo.item(u"hallweg-call"_s).start, day.at(u"16:15"));
        QVERIFY(!demo.state->replanNote());
        QCOMPARE(demo.state->goals().size(), 3);
    }

    void shouldReplanTheSickDayWithASicknessSinceYesterday_data()
    {
        QTest::addColumn<SickSeverity>("severity");
        QTest::addColumn<bool>("canWork");
        QTest::newRow("heavy, free") << SickSeverity::Heavy << false;
        QTest::newRow("light, working") << SickSeverity::Light << true;
    }

    void shouldReplanTheSickDayWithASicknessSinceYesterday()
    {
        QFETCH(SickSeverity, severity);
        QFETCH(bool, canWork);
        // given
        Demo demo;
        demo.installer.installBaseDay(640, true);
        // when
        demo.installer.installSickDay(severity, canWork);
        // then: the planner laid out the morning of 08:10
        const HealthState &health = demo.state->health();
        QVERIFY(health.status.isSick());
        QCOMPARE(health.status.since, u"2026-03-01"_s);
        QCOMPARE(health.status.severity, severity);
        QCOMPARE(health.canWork, std::optional(canWork));
        QCOMPARE(demo.state->now(), demo.harness.day.at(u"08:10"));
        QCOMPARE(demo.state->lastPlannerRun(), std::optional(demo.state->now()));
        QCOMPARE(demo.state->plan().day, demo.harness.day.key());
        QVERIFY(!demo.state->plan().items.isEmpty());
        QVERIFY(demo.state->plan().checkedAt);
    }

    void shouldReplaceRoutinesAndHistoryAndStartTheGoalsFromTheStatesTime()
    {
        // given: the base day's goals, an old history, and the state's time ten days on (a Thursday)
        Demo demo;
        demo.installer.installBaseDay(640, true);
        Goal other;
        other.id = u"other"_s;
        other.start = demo.harness.day.at(u"08:00");
        QList<Goal> goals = demo.state->goals();
        goals.append(other);
        demo.state->setGoals(goals);
        DayRecord old;
        old.day = u"2020-01-01"_s;
        demo.state->setHistory({ { old.day, old } });
        const Calendar &calendar = demo.harness.day.calendar();
        const QDateTime now = calendar.addDays(demo.harness.day.at(u"12:00"), 10);
        demo.state->setNow(now);
        QSignalSpy goalsChanged(demo.state.get(), &AppState::goalsChanged);
        // when
        demo.installer.installProgress();
        // then
        QStringList routineIDs;
        for (const Routine &routine : demo.state->routines())
            routineIDs.append(routine.id);
        QCOMPARE(routineIDs, (QStringList { u"sport"_s, u"read-book"_s, u"journal"_s, u"spazieren"_s, u"mittag"_s }));
        QVERIFY(!demo.state->history().contains(u"2020-01-01"_s));
        QVERIFY(demo.state->history().contains(u"2026-03-11"_s)); // the Wednesday before the state's today
        QVERIFY(!demo.state->history().contains(u"2026-03-13"_s));
        goals = demo.state->goals();
        QCOMPARE(goals[0].start, std::optional(calendar.addDays(now, -77)));
        QCOMPARE(goals[1].start, std::optional(calendar.addDays(now, -36)));
        QCOMPARE(goals[2].start, std::optional(calendar.addDays(now, -84)));
        QCOMPARE(goals[3].start, std::nullopt);
        QCOMPARE(goalsChanged.count(), 4); // one change per goal
        QCOMPARE(demo.state->now(), now);
    }
};

} // namespace tst_sampleinstaller

QTEST_GUILESS_MAIN(tst_sampleinstaller::TestSampleInstaller)
#include "tst_sampleinstaller.moc"
