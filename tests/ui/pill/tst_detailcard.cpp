#include "EngineFixture.h"
#include "FakeWindowSystem.h"
#include "LocalTime.h"
#include "LoopbackHttpServer.h"
#include "Scene.h"
#include "SimulatedClock.h"
#include "SimulatedTimers.h"
#include "TestPaths.h"
#include "day/EventDetailsModel.h"
#include "launch/TestSwitches.h"
#include "layout/DetailPanelLayout.h"
#include "model/BlockPurpose.h"
#include "model/DayKey.h"
#include "pill/DetailArrow.h"
#include "pill/DetailCardModel.h"
#include "pill/DetailCardViewModel.h"
#include "pill/DetailPanelController.h"
#include "planner/ItemTimeState.h"
#include "quickadd/AttachmentActions.h"
#include "sample/SampleInstaller.h"
#include "sidebar/SidebarUIState.h"
#include "state/AppState.h"
#include "views/StateView.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace tst_detailcard {

using namespace Qt::StringLiterals;

namespace {

// at() reads clock times in this zone and plan() derives the day key from it, so the expected
// texts do not hang on the zone of the machine.
const Calendar berlin = LocalTime::calendarIn("Europe/Berlin");
// The space at the end is part of the format, because at() appends the clock directly: "09:00"
// becomes "2025-03-04 09:00". The routine ids in the tests carry the same date, so both have to
// change together.
const QString today = u"2025-03-04 "_s;

// Takes "10:00" as well as "09:59:50"; the rows that check rounding need the seconds. Other days
// are reached with addDays() on the result.
QDateTime at(const QString &clock)
{
    return LocalTime::at(berlin, today + clock);
}

QString pictureFolder()
{
    const QString folder = testScreensFolder();
    // Saving an image does not create missing folders, so the path is made first. mkpath() also
    // succeeds when the folder is already there.
    QDir().mkpath(folder);
    return folder;
}

using Scenes::findItem;

// A movable task by default: tests that need a calendar event set isFixed, and the source where it
// matters, afterwards. The title equals the id unless a test replaces it.
PlanItem block(const QString &id, const QString &start, int minutes)
{
    PlanItem item;
    item.id = id;
    item.title = id;
    item.start = at(start);
    // Durations are kept in seconds, so 30 minutes become 1800.0.
    item.duration = minutes * 60.0;
    item.source = ItemSource::QuickInput;
    return item;
}

// Keys as the keyboard sends them, to the item with the focus.
void type(QWindow &window, const char *text)
{
    // Every character is a press and a release of its own, so the field's text grows step by step
    // as with a real user. The field must have been given the focus before.
    for (const char *c = text; *c; ++c)
        QTest::keyClick(&window, *c);
}

void settle()
{
    // Handling one event can post the next, as when a changed text leads to a new layout, so one
    // round is not enough. The loop does not wait for time to pass; file copies and timers need
    // QTRY instead.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A state whose file lives in a temporary home, on a Tuesday morning in Berlin, English texts,
// the attachment intake and an engine that knows them all, as the program hands them over.
struct Engine : EngineFixture
{
    // The base is built before this body runs, so its temporary folder exists when the environment
    // is pointed at it. The variables stay set for the process after the test, until the next
    // Engine overwrites them.
    Engine()
        : EngineFixture({ at(u"09:00"_s), berlin, true })
    {
        // Nothing the card does may reach the real home.
        for (const char *variable : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" })
            qputenv(variable, folder.path().toUtf8());
        // Heights are measured and pictures taken after a few event rounds, which would be too
        // early if the card were still moving to its final size.
        motion.setReduceMotion(true);
    }

    // Today's plan and reminders as given, at the clock time given.
    void plan(const QList<PlanItem> &items, const QString &now, const QList<Reminder> &reminders = {},
        const QList<Routine> &routines = {})
    {
        // The clock and the state's own time are set together, so code that asks either one gets
        // the same moment.
        clock.set(at(now));
        state->setNow(at(now));
        // Starts from a snapshot so that fields not set below, such as goals, keep their values.
        // Items, reminders and routines are replaced as a whole: a call with an empty plan and no
        // further lists removes all three.
        StoredState doc = state->snapshot();
        doc.settings.onboardingDone = true;
        // The day key comes from the same moment as the clock, so the items count as the plan of
        // the current day.
        doc.plan.day = DayKey::string(at(now), berlin);
        doc.plan.items = items;
        doc.reminders = reminders;
        doc.routines = routines;
        state->commit(doc, false);
    }

    // The caller owns the model, but the model is handed plain pointers to the state and the
    // texts, so it must not be used after the Engine is gone. Its answers can be read straight
    // after this call, without settle().
    std::unique_ptr<DetailCardViewModel> model(const QString &itemID)
    {
        auto model = std::make_unique<DetailCardViewModel>();
        model->setState(state.get());
        model->setTexts(&texts);
        model->setItemID(itemID);
        return model;
    }

    // A window with the card of the item, 320 wide.
    std::unique_ptr<QQuickWindow> showCard(const QString &itemID, QQuickItem **card = nullptr)
    {
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport Kolvexa.Pill\nDetailCard { width: 320 }\n", QUrl(u"qrc:/test/Card.qml"_s));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        // A broken card ends the whole run through qFatal: the QVERIFY macros leave with a plain
        // return, which a function with a result cannot use.
        if (!item)
            qFatal("card does not load: %s", qPrintable(component.errorString()));
        item->setProperty("itemID", itemID);
        auto window = std::make_unique<QQuickWindow>();
        window->setColor(QColor(0x0B, 0x0D, 0x14));
        // Two different parents are needed: setParent() gives the card to the window for deletion,
        // and setParentItem() puts it into the scene so that it is drawn and gets input.
        item->setParent(window->contentItem());
        item->setParentItem(window->contentItem());
        // Leaves 10 pixels around the card: 320 wide plus 20 gives 340. The lower bound of 100
        // keeps the window usable while the height is still small or zero.
        window->resize(340, std::max(100, int(item->implicitHeight()) + 20));
        item->setPosition({ 10, 10 });
        window->show();
        window->requestActivate();
        // Typed keys only reach the item with the focus reliably once the window is active, so the
        // wait comes before any input.
        if (!QTest::qWaitForWindowActive(window.get(), windowSystemWaitMs))
            qFatal("window not active");
        // The card's height is known once its texts are laid out.
        settle();
        window->resize(340, std::max(100, int(item->implicitHeight()) + 20));
        settle();
        // The pointer is only lent: the card is deleted together with the returned window.
        if (card)
            *card = item;
        return window;
    }
};

// The desktop's file chooser, answering with `picked` once `answered` fires.
QCoro::Task<QList<QUrl>> pickWhen(QTimer *answered, QList<QUrl> picked)
{
    // QCoro returns at once for a timer that is not running, so the caller has to start it before
    // this point is reached. The timer must outlive the wait, while the list is taken by value and
    // lives in the coroutine.
    co_await qCoro(answered).waitForTimeout();
    co_return picked;
}

// How the card answers for an item, in one line: "kind|tone|eyebrow|time|second|actions".
QString describe(const DetailCardViewModel &card)
{
    // The result has five fields in the order tone, eyebrow, time, second text and actions. Empty
    // fields keep their bars, so a task without a second text reads "focus|Task · in
    // 1:00|10:00–10:30 ✎||done tomorrow startNow", where the pencil marks a time that can be
    // edited.
    QStringList actions;
    if (!card.topButton().isEmpty())
        actions << card.topButton();
    if (card.showUndo())
        actions << u"undo"_s;
    // The ghost form shows that the done button is not the solid one, which in the rows below
    // happens when a join or list button stands before it.
    if (card.showDone())
        actions << (card.doneSolid() ? u"done"_s : u"done:ghost"_s);
    if (card.showTomorrow())
        actions << u"tomorrow"_s;
    if (card.showStartNow())
        actions << u"startNow"_s;
    return QStringList { card.tone(), card.eyebrow(), card.timeText() + (card.timeEditable() ? u" ✎"_s : QString()),
        card.secondText(), actions.join(u' ') }
        .join(u'|');
}

} // namespace

// Every private slot is a test. A slot ending in _data fills the table for the slot of the same
// name, which then runs once per row with fresh local objects.
class TestDetailCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The arrow's point is at the row's side: the base's middle is drawn, the corners beside the
    // point are not, and the item's tint shows over the card's colour.
    void shouldPointTheArrowAtTheRow_data()
    {
        QTest::addColumn<bool>("flipped");
        QTest::addColumn<QPoint>("base");
        QTest::addColumn<QPoint>("besideThePoint");

        // The picture is 12 wide and 18 high, so y 9 is its middle. Flipping mirrors x to 11 - x:
        // the base moves from x 1 to x 10, and the empty corner from x 10 to x 1.
        QTest::newRow("sidebar on the right") << false << QPoint(1, 9) << QPoint(10, 1);
        QTest::newRow("sidebar on the left") << true << QPoint(10, 9) << QPoint(1, 1);
    }

    void shouldPointTheArrowAtTheRow()
    {
        QFETCH(bool, flipped);
        QFETCH(QPoint, base);
        QFETCH(QPoint, besideThePoint);

        DetailArrow arrow;
        arrow.setFlipped(flipped);
        arrow.setTint(Qt::red);
        // Rendered straight into an image, without a window. A pixel with more red than blue then
        // shows that the red tint reached the drawn part.
        const QImage picture = arrow.render(QSize(12, 18));
        const QColor drawn = picture.pixelColor(base);
        QCOMPARE(drawn.alpha(), 255);
        QVERIFY(drawn.red() > drawn.blue());
        QCOMPARE(picture.pixelColor(besideThePoint).alpha(), 0);
    }

    void shouldDescribeTheItem_data()
    {
        QTest::addColumn<QList<PlanItem>>("items");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("card");

        const PlanItem task = block(u"task"_s, u"10:00"_s, 30);
        QTest::newRow("upcoming task") << QList { task } << u"09:00"_s << u"task"_s
                                       << u"focus|Task · in 1:00|10:00–10:30 ✎||done tomorrow startNow"_s;
        // 3570 seconds are 59.5 minutes and round up to 60, yet the text stays in minutes. The
        // hour form "1:00" belongs to the full 3600 seconds of the row above, so the form does not
        // follow from the rounded number.
        QTest::newRow("59:30 away reads 60 minutes")
            << QList { task } << u"09:00:30"_s << u"task"_s
            << u"focus|Task · in 60 min|10:00–10:30 ✎||done tomorrow startNow"_s;
        // Ten seconds round up to one minute, so the text does not say "in 0 min" before the
        // start.
        QTest::newRow("10 s away reads 1 minute") << QList { task } << u"09:59:50"_s << u"task"_s
                                                  << u"focus|Task · in 1 min|10:00–10:30 ✎||done tomorrow startNow"_s;
        // From the start on, the text counts down to the end: 10:30 less 10:05 leaves 25 minutes.
        QTest::newRow("running, no start now")
            << QList { task } << u"10:05"_s << u"task"_s << u"focus|Task · 25 min left|10:00–10:30 ✎||done tomorrow"_s;
        QTest::newRow("10 s before its end") << QList { task } << u"10:29:50"_s << u"task"_s
                                             << u"focus|Task · 1 min left|10:00–10:30 ✎||done tomorrow"_s;
        // Overdue time counts from the end of the block, not from its start: 11:15 less 10:30 is
        // 0:45. It uses the hour form even below one hour, and starting now is offered again.
        QTest::newRow("overdue") << QList { task } << u"11:15"_s << u"task"_s
                                 << u"overdue|Task · overdue by 0:45|10:00–10:30 ✎||done tomorrow startNow"_s;

        PlanItem done = task;
        // A finished item also loses the pencil, so its time can no longer be edited from the
        // card.
        done.status = ItemStatus::Done;
        QTest::newRow("done: undo only") << QList { done } << u"10:05"_s << u"task"_s
                                         << u"focus|Task · done|10:00–10:30||undo"_s;

        PlanItem mustDo = task;
        mustDo.isMustDo = true;
        QTest::newRow("must-do: no tomorrow")
            << QList { mustDo } << u"09:00"_s << u"task"_s << u"focus|Task · in 1:00|10:00–10:30 ✎||done startNow"_s;

        PlanItem deadline = task;
        // ItemDetails is filled by position: calendar name, location, notes, link and deadline.
        // March 4 plus two days gives the expected "due Mar 6".
        deadline.details = ItemDetails { {}, {}, {}, {}, at(u"18:00"_s).addDays(2) };
        QTest::newRow("deadline chip") << QList { deadline } << u"09:00"_s << u"task"_s
                                       << u"focus|Task · in 1:00|10:00–10:30 ✎|due Mar 6|done tomorrow startNow"_s;

        PlanItem event = block(u"event"_s, u"08:00"_s, 30);
        event.isFixed = true;
        event.source = ItemSource::AppleCalendar;
        event.category = Category::Project;
        // Both a calendar name and a deadline are set, and the calendar takes the single second
        // text. The fixed event reads "over" and keeps its category's tone, where a task past its
        // end would turn overdue.
        event.details = ItemDetails { u"Work"_s, {}, {}, {}, at(u"18:00"_s) };
        QTest::newRow("past event with a calendar")
            << QList { event } << u"09:00"_s << u"event"_s << u"project|Appointment · over|08:00–08:30|„Work“|done"_s;

        PlanItem meeting = block(u"meeting"_s, u"10:00"_s, 30);
        meeting.isFixed = true;
        // The address stands in the middle of the notes and the link field is empty, so the join
        // button depends on finding it inside running text.
        meeting.details = ItemDetails { {}, {}, u"Dial in: https://meet.google.com/abc-defg-hij"_s, {}, {} };
        QTest::newRow("meeting link: join, done as ghost")
            << QList { meeting } << u"09:00"_s << u"meeting"_s
            << u"focus|Appointment · in 1:00|10:00–10:30||join done:ghost"_s;

        PlanItem list = task;
        list.action = ItemAction::linkedInList(u"/tmp/list.md"_s);
        QTest::newRow("list action") << QList { list } << u"09:00"_s << u"task"_s
                                     << u"focus|Task · in 1:00|10:00–10:30 ✎||list done:ghost tomorrow startNow"_s;
        // Both sources of a top button are present here. The meeting link wins and the list button
        // disappears, so at most one of them is shown.
        PlanItem listAndLink = list;
        listAndLink.details = meeting.details;
        QTest::newRow("list action and meeting link: join only")
            << QList { listAndLink } << u"09:00"_s << u"task"_s
            << u"focus|Task · in 1:00|10:00–10:30 ✎||join done:ghost tomorrow startNow"_s;
    }

    void shouldDescribeTheItem()
    {
        QFETCH(QList<PlanItem>, items);
        QFETCH(QString, now);
        QFETCH(QString, id);
        QFETCH(QString, card);
        Engine engine;
        engine.plan(items, now);
        const auto model = engine.model(id);
        QVERIFY(model->found());
        QCOMPARE(describe(*model), card);
    }

    void shouldDescribeRemindersAndRoutines_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("card");
        // A reminder's card id is "reminder:" followed by the reminder's own id, here "call".
        QTest::newRow("weekly reminder") << u"09:00"_s << u"reminder:call"_s
                                         << u"nowLine|Reminder · in 1:00|Today 10:00 ✎|Weekly|done tomorrow"_s;
        // A reminder has a moment and no length, so its overdue time counts from the due time
        // itself: 10:20 less 10:00 is 0:20.
        QTest::newRow("overdue reminder: the overdue tint")
            << u"10:20"_s << u"reminder:call"_s
            << u"overdue|Reminder · overdue by 0:20|Today 10:00 ✎|Weekly|done tomorrow"_s;
        // The star stands for a frequency text that must be present but whose wording is not fixed
        // here; the test puts it in before comparing.
        QTest::newRow("routine by its day's id") << u"09:00"_s << u"routine:walk@2025-03-04"_s
                                                 << u"body|Routine · in 3:00|12:00–12:30 ✎|*|done tomorrow startNow"_s;
        QTest::newRow("routine id without an at sign: no chip")
            << u"09:00"_s << u"routine:walk"_s << u"body|Routine · in 5:00|14:00–14:30 ✎||done tomorrow startNow"_s;
    }

    void shouldDescribeRemindersAndRoutines()
    {
        QFETCH(QString, now);
        QFETCH(QString, id);
        QFETCH(QString, card);
        Reminder call;
        call.id = u"call"_s;
        call.title = u"Call the bank"_s;
        call.due = at(u"10:00"_s);
        call.repeats = ReminderRepeat::Weekly;
        Routine walk;
        walk.id = u"walk"_s;
        walk.title = u"Walk"_s;
        walk.category = Category::Body;
        // The part between the colon and the at sign has to equal the routine's id, "walk", for
        // the card to find the routine and show its frequency.
        PlanItem walkToday = block(u"routine:walk@2025-03-04"_s, u"12:00"_s, 30);
        walkToday.source = ItemSource::Routine;
        walkToday.category = Category::Body;
        // The same block without the day in its id, and at 14:00 so that its row cannot be
        // mistaken for the other one.
        PlanItem walkWhole = walkToday;
        walkWhole.id = u"routine:walk"_s;
        walkWhole.start = at(u"14:00"_s);
        Engine engine;
        engine.plan({ walkToday, walkWhole }, now, { call }, { walk });
        const auto model = engine.model(id);
        QVERIFY(model->found());
        QString described = describe(*model);
        // The routine's frequency text is the routine pane's; here it only has to be there.
        if (card.contains(u"|*|"_s)) {
            // This check must come before the replacement: an empty text would turn "||" into
            // "|*|" and the comparison would pass without any frequency shown.
            QVERIFY(!model->secondText().isEmpty());
            QCOMPARE(model->secondSymbol(), u"arrow.triangle.2.circlepath"_s);
            described.replace(u'|' + model->secondText() + u'|', u"|*|"_s);
        }
        QCOMPARE(described, card);
    }

    // Typed notes, blanks, a deleted note and two real files dropped on one chunk of a task:
    // the state file keeps one "extras" entry for the whole task, and the other chunk shows it.
    void shouldKeepNoteAndAttachmentsPerTask()
    {
        Engine engine;
        // The two ids differ only after the number sign. The part before it, "task", is the key
        // under which the extras are stored.
        PlanItem first = block(u"task#1"_s, u"10:00"_s, 30);
        PlanItem second = block(u"task#2"_s, u"14:00"_s, 30);
        engine.plan({ first, second }, u"09:00"_s);
        QQuickItem *card = nullptr;
        const auto window = engine.showCard(u"task#1"_s, &card);
        auto *note = findItem(card, u"noteField"_s);
        QVERIFY(note);
        // type() sends its keys to the window, which passes them to the item with the focus.
        note->forceActiveFocus();

        // The blanks stay visible in the field but create no entry.
        type(*window, "   ");
        QCOMPARE(note->property("text").toString(), u"   "_s);
        QVERIFY(!engine.storedExtras().contains(u"task"_s));

        // The field now holds "   Call Ana" with the three blanks still in front, while the stored
        // note is "Call Ana": blanks at the ends are cut for storage, not in the field.
        type(*window, "Call Ana");
        QCOMPARE(engine.storedExtras().value(u"task"_s).toObject().value(u"note"_s).toString(), u"Call Ana"_s);

        // Clearing the text removes the task's whole entry, since it holds nothing else yet.
        note->setProperty("text", QString());
        QVERIFY(!engine.storedExtras().contains(u"task"_s));

        QStringList files;
        // Each file object goes out of scope at the end of its round, which closes the file and
        // writes its content to disk before the drop.
        for (const QString &name : { u"brief.txt"_s, u"plan.pdf"_s }) {
            QFile file(engine.folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("content of " + name.toUtf8());
            files << file.fileName();
        }
        // The drag events keep only a pointer to this object, so it must live until both have been
        // sent.
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[1]) });
        const QPointF inside = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
        // The enter event has to come first: Qt Quick chooses the receiving item when the drag
        // enters and hands the later drop to that item.
        QDragEnterEvent enter(inside.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &drop);
        QVERIFY(drop.isAccepted());

        // Taking in the files can go on after the drop was accepted, so the entries are awaited.
        QTRY_COMPARE(engine.storedExtras().value(u"task"_s).toObject().value(u"attachments"_s).toArray().size(), 2);
        const QJsonObject extras = engine.storedExtras();
        QCOMPARE(extras.keys(), QStringList { u"task"_s });
        const QJsonArray attachments = extras.value(u"task"_s).toObject().value(u"attachments"_s).toArray();
        QCOMPARE(attachments.at(0).toObject().value(u"name"_s).toString(), u"brief.txt"_s);
        QCOMPARE(attachments.at(1).toObject().value(u"name"_s).toString(), u"plan.pdf"_s);
        settle();
        // Nothing was dropped on the second chunk, so its two attachments can only come from the
        // shared entry.
        QCOMPARE(engine.model(u"task#2"_s)->attachments().size(), 2);
        window->grabWindow().save(QDir(pictureFolder()).filePath(u"detailcard-attachments.png"_s));
    }

    // "Attach file…" opens the desktop's chooser, another program's window, and the card may
    // move on to another item and close before the user has picked: the picture still lands on
    // the item the card showed, and its copy is the only file in the attachments folder.
    void shouldFileChosenFilesUnderTheItemThatAskedForThem()
    {
        Engine engine;
        engine.plan({ block(u"first"_s, u"10:00"_s, 30), block(u"second"_s, u"14:00"_s, 30) }, u"09:00"_s);
        QFile photo(engine.folder.filePath(u"photo.png"_s));
        QVERIFY(photo.open(QIODevice::WriteOnly) && photo.write("picture") > 0);
        // Closing writes the buffered content out, so the whole picture is there when it is
        // copied.
        photo.close();
        QTimer answered;
        answered.setSingleShot(true);
        // Takes the place of the desktop's chooser. The timer and the file are captured by
        // reference, so both must live until the answer has been given.
        engine.chooseFiles
            = [&answered, &photo](bool) { return pickWhen(&answered, { QUrl::fromLocalFile(photo.fileName()) }); };
        QQuickItem *card = nullptr;
        auto window = engine.showCard(u"first"_s, &card);
        auto *target = card->findChild<AttachmentDropTarget *>();
        QVERIFY(target);

        // Running while the chooser is open; the user answers when it is restarted below.
        answered.start(60000);
        // Returns while the answer is still pending, so the next lines run with the chooser open.
        target->choose(false);
        card->setProperty("itemID", u"second"_s);
        settle();
        // Deletes the card and the drop target with the window; neither pointer may be used from
        // here on. The pending answer has to get along without them.
        window.reset();
        // Restarting replaces the 60 seconds with zero, so the answer arrives as soon as the event
        // loop of the next check runs.
        answered.start(0);

        QTRY_COMPARE(engine.storedExtras().value(u"first"_s).toObject().value(u"attachments"_s).toArray().size(), 1);
        const QJsonObject extras = engine.storedExtras();
        QCOMPARE(extras.keys(), QStringList { u"first"_s });
        const QString copy = extras.value(u"first"_s)
                                 .toObject()
                                 .value(u"attachments"_s)
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value(u"location"_s)
                                 .toString();
        // Comparing the full file list also rules out a second copy under the other item or a
        // leftover file.
        QCOMPARE(QDir(engine.folder.filePath(u"attachments"_s)).entryList(QDir::Files),
            QStringList { QFileInfo(copy).fileName() });
    }

    // The time chip opens and closes the editor; saving moves the item, here a reminder to the
    // next morning.
    void shouldMoveTheItemWithTheTimeEditor()
    {
        Reminder call;
        call.id = u"call"_s;
        call.title = u"Call the bank"_s;
        call.due = at(u"10:00"_s);
        Engine engine;
        engine.plan({}, u"09:00"_s, { call });
        QQuickItem *card = nullptr;
        const auto window = engine.showCard(u"reminder:call"_s, &card);
        // Clicks the middle of a named part of the card. The window expects scene coordinates, so
        // the point is mapped first, and settle() lets the editor open or close before the next
        // check.
        const auto click = [&](const QString &name) {
            auto *item = findItem(card, name);
            QVERIFY2(item && item->isVisible(), qPrintable(name));
            QTest::mouseClick(window.get(), Qt::LeftButton, {},
                item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
            settle();
        };
        click(u"timeChip"_s);
        QVERIFY(card->property("editingTime").toBool());
        // The draft holds the time as minutes since midnight and starts from the due time, so
        // 10:00 is 600.
        QCOMPARE(card->property("draftMinute").toInt(), 10 * 60);
        click(u"timeChip"_s);
        QVERIFY(!card->property("editingTime").toBool());
        // Closing the editor with the chip drops the draft; only the save button changes the
        // reminder.
        QCOMPARE(engine.state->reminders().value(0).due, at(u"10:00"_s));

        click(u"timeChip"_s);
        // The draft's day counts from today, so 1 is tomorrow, and 8 * 60 + 30 is 510 minutes, or
        // 08:30.
        card->setProperty("draftDay", 1);
        card->setProperty("draftMinute", 8 * 60 + 30);
        click(u"timeSave"_s);
        QVERIFY(!card->property("editingTime").toBool());
        QCOMPARE(engine.state->reminders().value(0).due, at(u"08:30"_s).addDays(1));
    }

    // The kinds of card the sample day holds, each as a picture to look at.
    void shouldDrawTheSampleDaysCards()
    {
        Engine engine;
        engine.plan({}, u"10:40"_s);
        SampleInstaller installer(*engine.state, berlin, TestSwitches(), [&engine] { return engine.clock.now(); });
        // 640 minutes after midnight is 10:40, the same time plan() has just set. The two must
        // agree for the blocks to fall before, around and after the current time.
        installer.installBaseDay(10 * 60 + 40, true);
        Reminder call;
        call.id = u"call"_s;
        call.title = u"Call the bank"_s;
        call.due = at(u"16:00"_s);
        call.repeats = ReminderRepeat::Monthly;
        call.everyMonths = 3;
        // Added after the sample day, so that the timeline also has a reminder for the last check.
        engine.state->addReminder(call);
        settle();

        QSet<QString> kinds;
        const StoredState doc = engine.state->snapshot();
        const auto items = StateView(doc, engine.state->now(), berlin).timelineItems();
        for (const PlanItem &item : items) {
            const auto model = engine.model(item.id);
            // The part of the eyebrow before the dot names the kind, and the number is the item's
            // time state. "Task · in 1:00" and "Task · done" thus give different keys and a
            // picture each, while a repeated pair is skipped.
            const QString kind = model->eyebrow().section(u" · "_s, 0, 0) + u'-'
                + QString::number(int(timeState(item, engine.state->now())));
            if (kinds.contains(kind))
                continue;
            kinds.insert(kind);
            QQuickItem *card = nullptr;
            const auto window = engine.showCard(item.id, &card);
            QVERIFY2(card->height() > 100, qPrintable(item.id));
            QCOMPARE(findItem(card, u"title"_s)->property("text").toString(), item.title);
            window->grabWindow().save(QDir(pictureFolder()).filePath(u"detailcard-"_s + kind + u".png"_s));
        }
        // Events, tasks, routines and the reminder, each at least once.
        for (const QString &kind : { u"Appointment"_s, u"Task"_s, u"Routine"_s, u"Reminder"_s })
            QVERIFY2(
                std::any_of(kinds.cbegin(), kinds.cend(), [&kind](const QString &k) { return k.startsWith(kind); }),
                qPrintable(kind));
    }

    // Markup from a calendar is shown as it stands and loads nothing.
    void shouldShowOutsideTextsLiterally()
    {
        // Answers on the local machine and records what is asked for, so a loaded image would
        // leave a request behind.
        LoopbackHttpServer server;
        QVERIFY(server.isListening());
        const QString markup = u"<img src=\"%1\">"_s.arg(server.url(u"/x"_s).toString());
        Engine engine;
        PlanItem event = block(u"event"_s, u"10:00"_s, 30);
        event.title = markup;
        event.isFixed = true;
        event.source = ItemSource::AppleCalendar;
        event.details = ItemDetails { markup, markup, markup, {}, {} };
        engine.plan({ event }, u"09:00"_s);
        QQuickItem *card = nullptr;
        const auto window = engine.showCard(u"event"_s, &card);
        auto *title = findItem(card, u"title"_s);
        QCOMPARE(title->property("text").toString(), markup);
        // With automatic format detection Qt would treat such a text as rich text, so the format
        // has to be plain explicitly.
        QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
        window->grabWindow().save(QDir(pictureFolder()).filePath(u"detailcard-markup.png"_s));
        // The popover of the day window shows the same texts.
        QQmlComponent component(&engine.engine);
        component.setData("import QtQuick\nimport Kolvexa.Day\nEventDetailsPopover { itemID: \"event\" }\n",
            QUrl(u"qrc:/test/Popover.qml"_s));
        // The popover gets only a visual parent below, so this pointer stays its single owner.
        // Declared after the window, it is deleted before it.
        std::unique_ptr<QQuickItem> popover(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(popover, qPrintable(component.errorString()));
        popover->setParentItem(window->contentItem());
        // Drawing the window once more brings the popover through a full frame, so that an image
        // in its texts would have been requested before the last check.
        window->grabWindow();
        settle();
        QCOMPARE(findItem(popover.get(), u"eventTitle"_s)->property("text").toString(), markup);
        QVERIFY(server.requests().isEmpty());
    }

    void shouldFindTheMeetingOfAnEvent_data()
    {
        QTest::addColumn<ItemDetails>("details");
        QTest::addColumn<QString>("link");
        const QString zoom = u"https://example.zoom.us/j/123"_s;
        const QString meet = u"https://meet.google.com/abc-defg-hij"_s;
        QTest::newRow("none") << ItemDetails {} << QString();
        QTest::newRow("location only") << ItemDetails { {}, zoom, {}, {}, {} } << zoom;
        // A link in its own field goes before one in the location, so the second address is
        // expected although both would do.
        QTest::newRow("link before location") << ItemDetails { {}, zoom, {}, meet, {} } << meet;
        // "Room 4" is no link, so the search goes on to the notes and takes the address out of the
        // text.
        QTest::newRow("notes") << ItemDetails { {}, u"Room 4"_s, u"join "_s + zoom, {}, {} } << zoom;
    }

    void shouldFindTheMeetingOfAnEvent()
    {
        QFETCH(ItemDetails, details);
        QFETCH(QString, link);
        Engine engine;
        // An hour from 23:30 crosses midnight, which the expected span "23:30–00:30" checks along
        // with the link.
        PlanItem event = block(u"event"_s, u"23:30"_s, 60);
        event.isFixed = true;
        event.details = details;
        engine.plan({ event }, u"09:00"_s);
        EventDetailsModel model;
        model.setState(engine.state.get());
        model.setTexts(&engine.texts);
        model.setItemID(u"event"_s);
        QCOMPARE(model.span(), u"23:30–00:30"_s);
        QCOMPARE(model.joinLink(), link);
    }

    // The answer holds for every block of the title, and the question goes away.
    void shouldAskWhatACalendarBlockServes_data()
    {
        // One text encodes three kinds of answer: "goal:" and an id choose a goal, an empty text
        // skips the question, and anything else names a category.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("kind");
        QTest::newRow("an area") << u"body"_s << int(BlockPurpose::Kind::Category);
        QTest::newRow("a goal") << u"goal:spanish"_s << int(BlockPurpose::Kind::Goal);
        QTest::newRow("skip") << QString() << int(BlockPurpose::Kind::None);
    }

    void shouldAskWhatACalendarBlockServes()
    {
        QFETCH(QString, answer);
        QFETCH(int, kind);
        Engine engine;
        PlanItem event = block(u"event"_s, u"10:00"_s, 30);
        event.title = u"Team-Sync (weekly)"_s;
        event.isFixed = true;
        event.source = ItemSource::AppleCalendar;
        engine.plan({ event }, u"09:00"_s);
        StoredState doc = engine.state->snapshot();
        Goal spanish;
        spanish.id = u"spanish"_s;
        spanish.title = u"Spanish"_s;
        // The pattern does not occur in the event's title, so the goal is on offer but the block
        // is not matched to it by its words.
        spanish.patterns = { u"vocabulary"_s };
        doc.goals = { spanish };
        // Calendar blocks come back with every replan, as the planner takes them from here.
        doc.fixedEvents = { event };
        engine.state->commit(doc, false);
        const auto model = engine.model(u"event"_s);
        QVERIFY(model->askPurpose());
        QCOMPARE(model->goals().size(), 1);

        // "goal:" has five characters, so mid(5) leaves the bare id "spanish".
        if (answer.startsWith(u"goal:"_s))
            model->chooseGoal(answer.mid(5));
        else if (!answer.isEmpty())
            model->chooseCategory(answer);
        else
            model->skipPurpose();
        settle();
        // The answer is filed under the simplified title: "Team-Sync (weekly)" in lower case, with
        // its punctuation gone, becomes "team sync weekly". That is how it can hold for later
        // blocks with the same title.
        const auto stored = engine.state->blockPurposes().value(u"team sync weekly"_s);
        QCOMPARE(int(stored.kind), kind);
        // Reads the stored answer anew, which shows that the question stays away because of the
        // state and not just because the model was told.
        model->refresh();
        QVERIFY(!model->askPurpose());
        QCOMPARE(model->hasGoal(), answer.startsWith(u"goal:"_s));
        QCOMPARE(model->goal().value(u"id"_s).toString(), answer.startsWith(u"goal:"_s) ? u"spanish"_s : QString());
    }

    // The sidebar's panel: placed beside the sidebar for the row, key only when asked, and the
    // card closes when the keyboard goes to a window that does not keep it.
    void shouldPlaceTheSidebarsCardPanel()
    {
        Engine engine;
        engine.plan({ block(u"task"_s, u"10:00"_s, 30) }, u"09:00"_s);
        // Runs on the fixture's clock, so the timers follow simulated time.
        SimulatedTimers timers(engine.clock);
        SidebarUIState ui(timers, [] { return QPointF(); });
        FakeWindowSystem windows;
        QScreen *screen = QGuiApplication::primaryScreen();
        // The lowest 25 pixels are taken away as if a taskbar stood there, so the usable area
        // differs from the whole screen.
        const QRect usable = screen->geometry().adjusted(0, 0, 0, -25);
        windows.usableAreas.insert(screen, usable);
        // Works on the sidebar's state, the app state, the windows and the QML engine, so it is
        // declared after all of them and goes away first.
        DetailPanelController controller(ui, *engine.state, windows, engine.engine);
        // No scene before the first card: the program's start does not wait for it.
        QCoreApplication::processEvents();
        QVERIFY(!controller.panel());

        DetailCardModel &model = *ui.detail();
        const QRectF anchor(usable.right() - 200, usable.top() + 300, 200, 40);
        model.setAnchor(anchor);
        // The sidebar's edge lies 20 pixels left of the row. On a screen 1000 wide starting at 0,
        // right() is 999, the row starts at 799 and the edge is 779.
        model.setSidebarEdge(usable.right() - 220);
        model.pin(u"task"_s, true);
        // The waits follow the order of events: the panel is created first, then its card reports
        // a height, and only then can it be placed and shown.
        QTRY_VERIFY(controller.panel());
        QCOMPARE(windows.panels, QList<QWindow *> { controller.panel() });
        QTRY_VERIFY(model.cardHeight() > 100);
        QTRY_VERIFY(controller.panel()->isVisible());
        // Computed again with the height the card really reported, since that depends on fonts.
        // The window takes whole pixels, so its geometry is compared with the enclosing whole
        // rectangle, while the model keeps the exact frame.
        const auto placed = DetailPanelLayout::place(usable, anchor, usable.right() - 220, false, model.cardHeight());
        QCOMPARE(controller.panel()->geometry(), placed->frame.toAlignedRect());
        QCOMPARE(model.panelFrame(), placed->frame);
        QCOMPARE(model.arrowFromTop(), placed->arrowFromTop);
        QCOMPARE(windows.activations.size(), 1);
        // The request for the keyboard is used up by the single activation, so it cannot take the
        // focus a second time.
        QVERIFY(!model.wantsKey());
        controller.panel()->grabWindow().save(QDir(pictureFolder()).filePath(u"detailpanel.png"_s));

        // The item leaves today's timeline: the panel hides and forgets its frame.
        engine.plan({}, u"09:00"_s);
        QTRY_VERIFY(!controller.panel()->isVisible());
        QVERIFY(!model.panelFrame());
    }
};

} // namespace tst_detailcard

// The class with Q_OBJECT is declared in a source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(tst_detailcard::TestDetailCard)
#include "tst_detailcard.moc"
