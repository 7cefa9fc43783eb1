/*
 * Drives the quick-add panel and the reminder sheet with real windows and key events, while a fake
 * window system stands in for hot keys, pointer and usable screen areas. The tests build an Engine
 * first, then either load one QML component into a plain window or let a controller create its
 * panel. They act on items found by object name or directly on the model, then compare the model,
 * the shown texts and the stored state. The sheet tests hand their controller to the QML engine
 * before they call show(). Work that finishes through the event loop, such as clipboard reads and
 * the closing of panels, is awaited with QTRY checks, and pictures of several scenes are saved on
 * the way.
 */
#include "EngineFixture.h"
#include "FakeWindowSystem.h"
#include "LocalTime.h"
#include "Scene.h"
#include "TestPaths.h"
#include "quickadd/QuickAddController.h"
#include "quickadd/QuickAddViewModel.h"
#include "quickadd/ReminderSheetController.h"
#include "quickadd/ReminderSheetModel.h"
#include "state/AppState.h"
#include "support/Uuid.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tst_quickadd {

namespace {

// Wall times are built with this calendar and it is also handed to the engine, so an expected
// "10:00" means Berlin time whatever zone the machine runs in.
const Calendar berlin = LocalTime::calendarIn("Europe/Berlin");

QString pictureFolder()
{
    const QString folder = testScreensFolder();
    // QImage::save() creates no folders, so the folder has to exist before the first picture.
    // mkpath() also succeeds when it is already there.
    QDir().mkpath(folder);
    return folder;
}

using Scenes::findItem;

// Takes a time of day and puts it on 4 March 2025, the day the engine starts on. The duration is
// kept in seconds: block(id, "10:00", 30) gives 1800.0 and is shown as 10:00–10:30.
PlanItem block(const QString &id, const QString &start, int minutes)
{
    PlanItem item;
    item.id = id;
    item.title = id;
    item.start = LocalTime::at(berlin, u"2025-03-04 "_s + start);
    item.duration = minutes * 60.0;
    return item;
}

// An engine with an in-memory state on a Tuesday morning in Berlin, English texts and the
// intake, as the program hands them over.
struct Engine : EngineFixture
{
    Engine()
        : EngineFixture({ LocalTime::at(berlin, u"2025-03-04 09:00"_s), berlin })
    {
        // snapshot() is changed as a local document and takes effect only through commit(), so
        // both steps are needed, in this order.
        StoredState doc = state->snapshot();
        doc.settings.onboardingDone = true;
        state->commit(doc, false);
        motion.setReduceMotion(true);
    }

    // A window with one component of the module as its content.
    std::unique_ptr<QQuickWindow> show(const QByteArray &qml, QSize size, QObject **root = nullptr)
    {
        // The text passed in is just the root object, since the imports are put in front of it
        // here. A text with a mistake gives no object from create(), and the process then ends
        // with the component's errors.
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport Kolvexa.Kit\nimport Kolvexa.QuickAdd\n" + qml, QUrl(u"qrc:/test/Scene.qml"_s));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item)
            qFatal("scene does not load: %s", qPrintable(component.errorString()));
        // The window comes after the component has loaded, and the caller owns it. A failure ends
        // the process instead of using QVERIFY, because that macro returns without a value and
        // cannot stand in a function that returns one.
        auto window = std::make_unique<QQuickWindow>();
        window->setColor(QColor(0x0B, 0x0D, 0x14));
        window->resize(size);
        // Two parents with two jobs: the QObject parent makes the window own the item, which
        // create() returned without an owner, and the visual parent puts it into the scene.
        // Without the second, nothing would be drawn.
        item->setParent(window->contentItem());
        item->setParentItem(window->contentItem());
        // The pointer handed out is borrowed: it stays valid only as long as the returned window
        // lives.
        if (root)
            *root = item;
        window->show();
        // A window that is not exposed does not render on its own, so callers get it only once it
        // can be drawn.
        if (!QTest::qWaitForWindowExposed(window.get(), windowSystemWaitMs))
            qFatal("window not exposed");
        return window;
    }
};

// The first screen with a 40-pixel dock at its top, the pointer in its middle.
QScreen *pointerOnDockedScreen(FakeWindowSystem &windows)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Only the top edge moves, so the usable height shrinks by 40 as well. On a screen of
    // 1920x1080 at the origin the area starts at y 40 and is 1040 high, which tells a placement by
    // usable area from one by the whole screen.
    windows.usableAreas.insert(screen, screen->geometry().adjusted(0, 40, 0, 0));
    windows.pointerState.position = screen->geometry().center();
    return screen;
}

// Returns what was grabbed, whether or not the file could be written. A check for a null image
// therefore speaks of the rendering, not of the file on disk. A second call with the same name
// replaces the first picture.
QImage save(QQuickWindow &window, const QString &name)
{
    QImage image = window.grabWindow();
    image.save(QDir(pictureFolder()).filePath(u"quickadd-"_s + name + u".png"_s));
    return image;
}

} // namespace

// The class has no fields: the tests make their own engine, windows and controllers, so one can
// run alone or in another order. What they share is the process's clipboard, and the tests that
// read it set its content first.
class TestQuickAdd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldSayWhatBecameOfTheTask_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("placement");
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << u"empty"_s << QString() << QString();
        QTest::newRow("one slot") << u"slot"_s << u"planned"_s << u"Placed today, 10:00–10:30"_s;
        QTest::newRow("chunks #1 #2") << u"chunks"_s << u"planned"_s << u"Placed today, 09:30–10:30 (and 1 more)"_s;
        QTest::newRow("tomorrow") << u"tomorrow"_s << u"tomorrow"_s << u"Doesn't fit today: moved to tomorrow"_s;
        QTest::newRow("saved") << u"saved"_s << u"saved"_s << u"Saved to your tasks"_s;
    }

    // Submits one task, then replaces the plan by hand to stage each outcome. That way the card's
    // answer depends on the plan given here and not on how the planner would have placed the task.
    void shouldSayWhatBecameOfTheTask()
    {
        QFETCH(QString, scene);
        QFETCH(QString, placement);
        QFETCH(QString, line);
        Engine engine;
        QObject *root = nullptr;
        auto window = engine.show("QuickAddView { width: 640 }", QSize(660, 230), &root);
        auto *model = root->property("model").value<QuickAddViewModel *>();
        QVERIFY(model);
        // A submit starts the countdown to the close. The long delay keeps the close from coming
        // while the card is still being read and its picture taken.
        model->setCloseDelay(600000);
        if (scene != u"empty"_s) {
            QVERIFY(model->submit(u"  Angebot schreiben "_s));
            // The id exists only after the submit, and the staged blocks need it: the model finds
            // its task in the plan by this id or by the id with a chunk suffix.
            const QString id = model->addedID();
            DayPlan plan = engine.state->plan();
            // Both lists are emptied because the submit may have planned the task already. The
            // "saved" scene adds nothing afterwards, so the task is left only among the open tasks
            // and the line says so.
            plan.items.clear();
            plan.deferred.clear();
            if (scene == u"slot"_s) {
                plan.items = { block(id, u"10:00"_s, 30) };
            } else if (scene == u"chunks"_s) {
                // The later chunk is put first in the list on purpose of the check: the line must
                // still name chunk #1, 09:30 plus 60 minutes, as 09:30–10:30, and count the other
                // as "1 more". Taking the first list entry would give 14:00–14:30.
                plan.items = { block(id + u"#2"_s, u"14:00"_s, 30), block(id + u"#1"_s, u"09:30"_s, 60) };
            } else if (scene == u"tomorrow"_s) {
                OpenTask task;
                task.id = id;
                plan.deferred = { task };
            }
            // The plan changes after the card is already there, so the model has to follow the
            // state and not keep what it found at the submit.
            engine.state->setPlan(plan);
            QCOMPARE(model->addedTitle(), u"Angebot schreiben"_s);
        }
        QCOMPARE(model->hasCard(), scene != u"empty"_s);
        if (model->hasCard())
            QCOMPARE(model->placement(), placement);
        QCOMPARE(model->line(), line);
        // The model answers at once, while the text on screen is given time to catch up. In the
        // empty scene the item exists too, with an empty text.
        QTRY_COMPARE(findItem(window->contentItem(), u"quickAddCardLine"_s)->property("text").toString(), line);
        QVERIFY(!save(*window, scene).isNull());
    }

    void shouldCloseAfterASubmitUnlessTheUserTypes()
    {
        Engine engine;
        QObject *root = nullptr;
        auto window = engine.show("QuickAddView { width: 640 }", QSize(660, 230), &root);
        auto *model = root->property("model").value<QuickAddViewModel *>();
        // The signal is declared in QML, so there is no C++ member to point at and the spy has to
        // find it by its text signature.
        QSignalSpy closes(root, SIGNAL(closeRequested()));
        auto *input = findItem(window->contentItem(), u"quickAddPanelInput"_s);
        input->forceActiveFocus();

        // A blank line adds nothing and starts no close.
        QTest::keyClick(window.get(), Qt::Key_Space);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QVERIFY(!model->hasCard() && !model->closePending());
        QVERIFY(engine.state->openTasks().isEmpty());

        // Cleared by hand, so that the word typed next starts from an empty field whatever the
        // blank submit left in it.
        input->setProperty("text", QString());
        // A byte view made from a literal ends before its terminating zero, so exactly the eight
        // letters are sent as keys.
        for (const char c : QByteArrayView("Zahnarzt"))
            QTest::keyClick(window.get(), c);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(engine.state->openTasks().size(), 1);
        QCOMPARE(input->property("text").toString(), QString()); // emptied, without cancelling
        QVERIFY(model->closePending());
        // This key does two jobs: it calls off the pending close, and the letter it leaves in the
        // field becomes the title of the second task below.
        QTest::keyClick(window.get(), Qt::Key_A);
        QVERIFY(!model->closePending());

        // Idle after the next submit: the close comes.
        model->setCloseDelay(0);
        // Submits the single letter typed above, which is why a second open task appears without
        // any further typing.
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(engine.state->openTasks().size(), 2);
        // Even with a delay of zero the close comes through the event loop, so it has to be waited
        // for.
        QTRY_COMPARE(closes.size(), 1);

        QTest::keyClick(window.get(), Qt::Key_Escape);
        // One request from the idle close and one from Escape. Only the spy listens to the signal
        // here, so the window stayed open after the first request and could still take the key.
        QCOMPARE(closes.size(), 2);
    }

    void shouldReportAHotKeyLostAfterItWasRegistered()
    {
        Engine engine;
        FakeWindowSystem windows;
        // The controller keeps working with the fake window system and the QML engine, so it is
        // declared after both and destroyed before them. The text is the scene of its panel, which
        // this test does not open.
        QuickAddController controller(windows, engine.engine, "import Kolvexa.QuickAdd\nQuickAddPanel {}\n");
        controller.start();
        QVERIFY(controller.hotKeyRegistered());
        // Made after start(), so the count of one below belongs to the loss alone and not to the
        // first registration.
        QSignalSpy registration(&controller, &QuickAddController::hotKeyRegisteredChanged);

        windows.loseHotKey();

        QVERIFY(!controller.hotKeyRegistered());
        QCOMPARE(registration.size(), 1);
    }

    void shouldTakeTheKeyThatHolds_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("windowManagerHoldsAltSpace");
        QTest::addColumn<QuickAddHotKey>("holds");
        QTest::newRow("Alt+Space free") << true << false << QuickAddHotKey::AltSpace;
        // A key can be available and still not hold: when the window manager keeps Alt+Space for
        // itself, the controller is expected to end up with Ctrl+Alt+Space.
        QTest::newRow("the window manager's Alt+Space") << true << true << QuickAddHotKey::CtrlAltSpace;
        QTest::newRow("neither") << false << true << QuickAddHotKey::None;
    }

    void shouldTakeTheKeyThatHolds()
    {
        QFETCH(bool, available);
        QFETCH(bool, windowManagerHoldsAltSpace);
        QFETCH(QuickAddHotKey, holds);
        Engine engine;
        FakeWindowSystem windows;
        windows.hotKeyAvailable = available;
        windows.windowManagerHoldsAltSpace = windowManagerHoldsAltSpace;
        QuickAddController controller(windows, engine.engine, "import Kolvexa.QuickAdd\nQuickAddPanel {}\n");
        // Made before start(), unlike in the test of a lost key, because here the signals of the
        // first registration are what is counted.
        QSignalSpy registration(&controller, &QuickAddController::hotKeyRegisteredChanged);

        controller.start();

        QCOMPARE(controller.hotKey(), holds);
        QCOMPARE(controller.hotKeyRegistered(), holds != QuickAddHotKey::None);
        // Alt+Space is what it showed before the registration.
        QCOMPARE(registration.size(), holds == QuickAddHotKey::AltSpace ? 0 : 1);
    }

    void shouldShowTheOtherKeyWhenTheKeyMovesAfterItWasRegistered()
    {
        Engine engine;
        FakeWindowSystem windows;
        QuickAddController controller(windows, engine.engine, "import Kolvexa.QuickAdd\nQuickAddPanel {}\n");
        controller.start();
        QCOMPARE(controller.hotKey(), QuickAddHotKey::AltSpace);
        QSignalSpy registration(&controller, &QuickAddController::hotKeyRegisteredChanged);

        // The controller stays registered throughout, so the single signal counted below stands
        // for the change of key. Anything that shows the key's name has to listen to it for that
        // case too.
        windows.changeHotKey(QuickAddHotKey::CtrlAltSpace);

        QVERIFY(controller.hotKeyRegistered());
        QCOMPARE(controller.hotKey(), QuickAddHotKey::CtrlAltSpace);
        QCOMPARE(registration.size(), 1);
        // A second start keeps the key that holds.
        controller.start();
        QCOMPARE(controller.hotKey(), QuickAddHotKey::CtrlAltSpace);
        QCOMPARE(registration.size(), 1);
        // Shows that the moved key still opens the panel after the second start.
        windows.pressHotKey(7);
        QVERIFY(controller.panel());
        controller.hide();
    }

    void shouldOpenThePanelUnderThePointerAndToggleWithTheKey()
    {
        Engine engine;
        FakeWindowSystem windows;
        QScreen *screen = pointerOnDockedScreen(windows);
        QuickAddController controller(windows, engine.engine, "import Kolvexa.QuickAdd\nQuickAddPanel {}\n");

        // Registered until tried; a refused key says so.
        QVERIFY(controller.hotKeyRegistered());
        // Set before start(), which is when the key is tried. Until then the controller reports
        // the key as registered, so the refusal is a change and is signalled once.
        windows.hotKeyAvailable = false;
        QSignalSpy registration(&controller, &QuickAddController::hotKeyRegisteredChanged);
        controller.start();
        QVERIFY(!controller.hotKeyRegistered());
        QCOMPARE(registration.size(), 1);

        // The fake delivers the press although the registration was refused, so the rest of the
        // test can open the panel. The number comes back with the activation request below, as the
        // pair of panel and 42.
        windows.pressHotKey(42);
        QQuickWindow *panel = controller.panel();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QCOMPARE(windows.panels, QList<QWindow *> { panel });
        QCOMPARE(windows.activations, (QList<std::pair<QWindow *, quint32>> { { panel, 42 } }));
        const QRect usable = windows.usableAreas.value(screen);
        // Centred across and 28 percent down the usable area; 330 is half the panel's width of
        // 660. On a screen of 1920x1080 the area is 1040 high, so x is 960 - 330 = 630 and y is 40
        // + 291 = 331.
        QCOMPARE(panel->position(),
            QPoint(usable.x() + usable.width() / 2 - 330, usable.y() + int(std::lround(0.28 * usable.height()))));
        QCOMPARE(panel->size(), QSize(660, 230));
        QVERIFY(QTest::qWaitForWindowExposed(panel, windowSystemWaitMs));
        save(*panel, u"panel"_s);

        // The controller lets go of its panel at once, but the window itself is destroyed a little
        // later. The QPointer turns null at that point, which a plain pointer could not show.
        QPointer<QQuickWindow> first = panel;
        windows.pressHotKey(43);
        QVERIFY(!controller.panel());
        QTRY_VERIFY(!first); // destroyed with its scene
        windows.pressHotKey(44);
        QVERIFY(controller.panel());

        // The view's close (Escape) closes the panel.
        auto *input = findItem(controller.panel()->contentItem(), u"quickAddPanelInput"_s);
        QVERIFY(input);
        // A signal can be called by name like a method, so this emits the panel's own request to
        // close. The panel goes only after a turn of the event loop, hence the wait.
        QMetaObject::invokeMethod(controller.panel(), "closeRequested");
        QTRY_VERIFY(!controller.panel());
    }

    void shouldWriteANewReminderInTheSheet()
    {
        Engine engine;
        FakeWindowSystem windows;
        QScreen *screen = pointerOnDockedScreen(windows);
        ReminderSheetController controller(windows, *engine.state, engine.engine);
        // Done before show() builds the scene, so the sheet's QML can find the controller from its
        // first moment.
        EngineObjects::of(engine.engine).set(&controller);

        // Picture copies in the attachments folder, a file where it lies and a link.
        const QDir folder(engine.state->attachmentFiles().directory);
        QVERIFY(folder.mkpath(u"."_s));
        // Makes an empty file in the attachments folder and describes it as an image. Its content
        // does not matter, because the test asks only whether the file still exists. The QFile
        // closes when the lambda returns.
        const auto image = [&](const QString &name) {
            QFile file(folder.filePath(name));
            file.open(QIODevice::WriteOnly);
            return AttachmentActions::toMap(Attachment {
                Uuid::text(QUuid::createUuid()), Attachment::Kind::Image, name, file.fileName(), engine.clock.now() });
        };
        const QVariantMap first = image(u"A.png"_s);
        const QVariantMap link = AttachmentActions::toMap(Attachment { Uuid::text(QUuid::createUuid()),
            Attachment::Kind::Link, u"example.org"_s, u"https://example.org/a"_s, engine.clock.now() });

        controller.show({ first, link });
        QQuickWindow *panel = controller.panel();
        QVERIFY(panel);
        QCOMPARE(windows.panels, QList<QWindow *> { panel });
        QCOMPARE(windows.activations.size(), 1);
        const QRect usable = windows.usableAreas.value(screen);
        // Centred with half of a 600-pixel width and 12 percent down the usable area. With 1040
        // usable pixels under the 40-pixel dock, y is 40 + 125 = 165.
        QCOMPARE(panel->position(),
            QPoint(usable.x() + usable.width() / 2 - 300, usable.y() + int(std::lround(0.12 * usable.height()))));
        QVERIFY(QTest::qWaitForWindowExposed(panel, windowSystemWaitMs));
        auto *model = panel->findChild<ReminderSheetModel *>(u"reminderSheetModel"_s);
        QVERIFY(model);
        QCOMPARE(model->attachments().size(), 2);
        // Opened at 09:00 on a Tuesday: due at 10:00 today, the chip of today chosen.
        QCOMPARE(model->due(), LocalTime::at(berlin, u"2025-03-04 10:00"_s));
        QVERIFY(model->quickDates().at(0).toMap().value(u"selected"_s).toBool());
        QVERIFY(findItem(panel->contentItem(), u"reminderTitle"_s)->hasFocus());
        // The attachments alone are not enough to save: the title is still empty.
        QVERIFY(!model->canSave());
        save(*panel, u"reminder-sheet"_s);

        // Open already: a second call brings it forward and deletes the pictures it brings.
        const QVariantMap late = image(u"B.png"_s);
        // The sheet keeps its draft: the new picture does not join it, so the count stays at two.
        // Its file has to go, because nothing would refer to it any more.
        controller.show({ late });
        QCOMPARE(controller.panel(), panel);
        QCOMPARE(windows.activations.size(), 2);
        QVERIFY(!QFile::exists(late.value(u"location"_s).toString()));
        QCOMPARE(model->attachments().size(), 2);

        model->setTitle(u"  Call the bank  "_s);
        // The chips are counted from zero: today, tomorrow, Saturday and, at 3, the same weekday
        // next week, so 4 March becomes 11 March. The title's outer blanks stay in the model's
        // input and are gone in the saved reminder.
        model->pickQuickDate(3);
        QCOMPARE(model->day(), u"2025-03-11"_s);
        // Any day through the date field, at the same time of day.
        QObject *dateField = findItem(panel->contentItem(), u"reminderDate"_s);
        QVERIFY(dateField);
        QCOMPARE(dateField->property("date").toString(), u"2025-03-11"_s);
        // Emits the field's signal as if a day had been chosen in its month. The date is far
        // outside the chips' reach, and only the day changes: the saved reminder is still due at
        // 10:00.
        QMetaObject::invokeMethod(dateField, "picked", Q_ARG(QString, u"2031-07-15"_s));
        QCOMPARE(model->day(), u"2031-07-15"_s);
        model->setRepeatChoice(4);
        // More than the model allows: 30 is cut to 24, and the saved reminder has to carry the cut
        // value. Choice 4 above is the monthly repeat, the one that uses this number.
        model->setMonths(30);
        model->setNote(u" bring the form "_s);
        QCOMPARE(model->months(), 24);
        // Ctrl+Return saves, wherever the keyboard is.
        panel->requestActivate();
        // Key events go to the item with focus in the active window, so the shortcut is sent only
        // after the panel has become active.
        QVERIFY(QTest::qWaitForWindowActive(panel, windowSystemWaitMs));
        QTest::keyClick(panel, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!controller.panel());
        QCOMPARE(engine.state->reminders().size(), 1);
        const Reminder saved = engine.state->reminders().constFirst();
        QCOMPARE(saved.title, u"Call the bank"_s);
        QCOMPARE(saved.due, LocalTime::at(berlin, u"2031-07-15 10:00"_s));
        QCOMPARE(saved.repeats, ReminderRepeat::Monthly);
        QCOMPARE(saved.everyMonths, 24);
        // Note and attachments are not fields of the reminder: they are kept in the extras under
        // its id with the prefix "reminder:". A lookup with the bare id would not find them.
        const ItemExtras extras = engine.state->extras().value(u"reminder:"_s + saved.id);
        QCOMPARE(extras.attachments.size(), 2);
        QCOMPARE(extras.note, std::optional(u"bring the form"_s));
        // The saved reminder owns its picture now.
        QVERIFY(QFile::exists(first.value(u"location"_s).toString()));

        // Cancelling deletes the pictures of the draft; removing one deletes it at once.
        const QVariantMap kept = image(u"C.png"_s);
        const QVariantMap removed = image(u"D.png"_s);
        controller.show({ kept, removed, link });
        QVERIFY(controller.panel());
        // Fetched again, because the earlier model went away with the first panel. The empty title
        // below shows that the new sheet starts from a fresh draft.
        model = controller.panel()->findChild<ReminderSheetModel *>(u"reminderSheetModel"_s);
        QCOMPARE(model->title(), QString());
        model->remove(removed.value(u"id"_s).toString());
        // Checked without waiting: removing a picture deletes its file within the call, while the
        // other picture stays until the draft is cancelled.
        QVERIFY(!QFile::exists(removed.value(u"location"_s).toString()));
        QVERIFY(QFile::exists(kept.value(u"location"_s).toString()));
        controller.panel()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(controller.panel(), windowSystemWaitMs));
        QTest::keyClick(controller.panel(), Qt::Key_Escape);
        QTRY_VERIFY(!controller.panel());
        QVERIFY(!QFile::exists(kept.value(u"location"_s).toString()));
        QCOMPARE(engine.state->reminders().size(), 1);
    }

    // The Saturday chip writes its day and month in the order and digits of the date field
    // beside it, which shows the locale's short date.
    void theSaturdayChipShouldWriteTheDayAsTheDateFieldDoes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("field");
        QTest::newRow("German") << u"de"_s << u"Sa. 8.03."_s << u"04.03.25"_s;
        QTest::newRow("English") << u"en"_s << u"Sat 03/8"_s << u"3/4/25"_s;
    }

    void theSaturdayChipShouldWriteTheDayAsTheDateFieldDoes()
    {
        QFETCH(QString, language);
        QFETCH(QString, chip);
        QFETCH(QString, field);
        Engine engine;
        // Set before the sheet is built, so its texts and its date formats come from this language
        // from the start.
        engine.texts.setLanguage(language);
        FakeWindowSystem windows;
        pointerOnDockedScreen(windows);
        ReminderSheetController controller(windows, *engine.state, engine.engine);
        EngineObjects::of(engine.engine).set(&controller);
        controller.show({});
        QQuickWindow *panel = controller.panel();
        QVERIFY(panel);
        auto *model = panel->findChild<ReminderSheetModel *>(u"reminderSheetModel"_s);
        // Opened on Tuesday 4 March 2025: the chip's Saturday is the 8th.
        QCOMPARE(model->quickDates().at(2).toMap().value(u"label"_s).toString(), chip);
        // The two texts name different days on purpose: the field shows the draft's own date, 4
        // March, while the chip offers Saturday, 8 March.
        QCOMPARE(findItem(panel->contentItem(), u"dateText"_s)->property("text").toString(), field);
        model->cancel();
        QTRY_VERIFY(!controller.panel());
    }

    // The link button reads the clipboard: an address becomes a link at once, anything else
    // opens the link row, which takes only web addresses. Ctrl+V away from the text fields
    // pastes the clipboard's files.
    void shouldTakeLinksAndPastedFilesInTheSheet()
    {
        Engine engine;
        FakeWindowSystem windows;
        pointerOnDockedScreen(windows);
        ReminderSheetController controller(windows, *engine.state, engine.engine);
        EngineObjects::of(engine.engine).set(&controller);
        controller.show({});
        QQuickWindow *panel = controller.panel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel, windowSystemWaitMs));
        auto *model = panel->findChild<ReminderSheetModel *>(u"reminderSheetModel"_s);
        auto *linkButton = qobject_cast<QQuickItem *>(findItem(panel->contentItem(), u"attachButton.link"_s));
        QVERIFY(linkButton);
        // mouseClick() takes a position in the window, so the button's middle is mapped to the
        // scene. It is worked out anew for each click, because added attachments and the open link
        // row can move the button.
        const auto clickLink = [&] {
            QTest::mouseClick(panel, Qt::LeftButton, {},
                linkButton->mapToScene(QPointF(linkButton->width() / 2, linkButton->height() / 2)).toPoint());
        };
        QClipboard *clipboard = QGuiApplication::clipboard();

        // The clipboard is read off the main thread, as pictures in it are copied.
        clipboard->setText(u"https://example.org/agenda"_s);
        clickLink();
        QTRY_COMPARE(model->attachments().size(), 1);
        // A link is named by its host and not by the whole address.
        QCOMPARE(model->attachments().first().toMap().value(u"name"_s).toString(), u"example.org"_s);
        QVERIFY(!model->linkOpen());

        clipboard->setText(u"just words"_s);
        clickLink();
        QTRY_VERIFY(model->linkOpen());
        QVERIFY(findItem(panel->contentItem(), u"linkRow"_s)->property("visible").toBool());
        // An address that is not a web address is refused without losing it: the row stays open
        // and the draft keeps its text, so the user can correct it.
        model->setLinkDraft(u"mailto:someone@example.org"_s);
        model->commitLink();
        QVERIFY(model->linkOpen());
        QCOMPARE(model->linkDraft(), u"mailto:someone@example.org"_s);
        model->setLinkDraft(u"https://kolvexa.example/path"_s);
        model->commitLink();
        QVERIFY(!model->linkOpen());
        QCOMPARE(model->attachments().size(), 2);
        QCOMPARE(model->attachments().last().toMap().value(u"name"_s).toString(), u"kolvexa.example"_s);
        // The clipboard still holds the plain words, so the click opens the row once more.
        // Committing a blank draft then just closes it and adds nothing.
        clickLink();
        QTRY_VERIFY(model->linkOpen());
        model->setLinkDraft(u"  "_s);
        model->commitLink();
        QVERIFY(!model->linkOpen());

        // A copied file, pasted while the note field is not focused.
        QTemporaryDir dir;
        QFile file(dir.filePath(u"Agenda.pdf"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        auto *data = new QMimeData;
        data->setUrls({ QUrl::fromLocalFile(file.fileName()) });
        // The clipboard takes ownership of the data, so it is made with new and must not be
        // deleted or put on the stack.
        clipboard->setMimeData(data);
        panel->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(panel, windowSystemWaitMs));
        // The keyboard on a button, away from the text fields.
        linkButton->forceActiveFocus();
        QVERIFY(linkButton->hasActiveFocus());
        QTest::keySequence(panel, QKeySequence::Paste);
        // The two links from above and now the file. Its location is the path it was pasted from:
        // a file that is not a picture is referred to where it lies and not copied.
        QTRY_COMPARE(model->attachments().size(), 3);
        QCOMPARE(model->attachments().last().toMap().value(u"location"_s).toString(), file.fileName());
        model->cancel();
        QTRY_VERIFY(!controller.panel());
    }

    // Tab goes through every field of the sheet in reading order, the note, the quick dates and
    // the attachment buttons among them, and comes back round to the title.
    void shouldWalkTheSheetWithTab()
    {
        Engine engine;
        FakeWindowSystem windows;
        pointerOnDockedScreen(windows);
        ReminderSheetController controller(windows, *engine.state, engine.engine);
        EngineObjects::of(engine.engine).set(&controller);
        controller.show({});
        QQuickWindow *panel = controller.panel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel, windowSystemWaitMs));
        auto *model = panel->findChild<ReminderSheetModel *>(u"reminderSheetModel"_s);
        // A title, so that the save button takes part; the link row open.
        model->setTitle(u"Call the bank"_s);
        // Content without an address opens the link row, which puts its input and its button into
        // the tab order.
        model->addLinkFrom({});
        QTRY_VERIFY(model->linkOpen());
        panel->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(panel, windowSystemWaitMs));
        QQuickItem *title = findItem(panel->contentItem(), u"reminderTitle"_s);
        title->forceActiveFocus();
        QTRY_VERIFY(title->hasActiveFocus());

        // The day stepper's arrows are stops of their own, as everywhere in the forms.
        const QStringList order { u"dateButton"_s, u"dayStepper"_s, u"increase"_s, u"decrease"_s, u"hourInput"_s,
            u"minuteInput"_s, u"reminderRepeat"_s, u"quickDate-0"_s, u"quickDate-1"_s, u"quickDate-2"_s,
            u"quickDate-3"_s, u"attachButton.file"_s, u"attachButton.link"_s, u"attachButton.image"_s, u"linkInput"_s,
            u"linkAddButton"_s, u"reminderNote"_s, u"reminderCancel"_s, u"reminderSave"_s, u"reminderTitle"_s };
        // Gives an empty name when nothing has the focus, so a lost focus shows up as a gap in the
        // walked list instead of a crash.
        const auto focused
            = [panel] { return panel->activeFocusItem() ? panel->activeFocusItem()->objectName() : QString(); };
        QStringList walked;
        // Starts with the title focused and presses Tab once per expected stop. The title is the
        // last entry, so the walk also proves that the order closes into a ring. Comparing whole
        // lists shows where a stop is missing or misplaced.
        for (qsizetype i = 0; i < order.size(); ++i) {
            QTest::keyClick(panel, Qt::Key_Tab);
            walked.append(focused());
        }
        QCOMPARE(walked, order);
        // And back: from the title to the save button, from the cancel button into the note.
        QTest::keyClick(panel, Qt::Key_Backtab);
        QCOMPARE(focused(), u"reminderSave"_s);
        QTest::keyClick(panel, Qt::Key_Backtab);
        QTest::keyClick(panel, Qt::Key_Backtab);
        QCOMPARE(focused(), u"reminderNote"_s);
        // The walk passed through the note, and an empty note proves that Tab moved on there
        // instead of typing a tab character.
        QCOMPARE(model->note(), QString());

        // What Tab reaches answers the keyboard: Space on the second chip picks tomorrow, and
        // the chip shows its ring.
        auto *tomorrow = qobject_cast<QQuickItem *>(findItem(panel->contentItem(), u"quickDate-1"_s));
        // The reason matters: Qt Quick Controls set visualFocus only for focus that came from the
        // keyboard, so forcing it without a reason would leave the chip without its ring.
        tomorrow->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(tomorrow->property("visualFocus").toBool());
        QTest::keyClick(panel, Qt::Key_Space);
        QCOMPARE(model->day(), u"2025-03-05"_s);
        save(*panel, u"reminder-sheet-chip-focus"_s);
        model->cancel();
        QTRY_VERIFY(!controller.panel());
    }

    // The link row's button shows its whole word, also the long German one, and the date
    // field's month opens on a surface of its own over the sheet.
    void shouldShowTheLinkButtonAndTheMonthWhole()
    {
        Engine engine;
        engine.texts.setLanguage(u"de"_s);
        FakeWindowSystem windows;
        pointerOnDockedScreen(windows);
        ReminderSheetController controller(windows, *engine.state, engine.engine);
        EngineObjects::of(engine.engine).set(&controller);
        controller.show({});
        QQuickWindow *panel = controller.panel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel, windowSystemWaitMs));
        auto *model = panel->findChild<ReminderSheetModel *>(u"reminderSheetModel"_s);
        model->addLinkFrom({});
        QTRY_VERIFY(model->linkOpen());
        auto *add = qobject_cast<QQuickItem *>(findItem(panel->contentItem(), u"linkAddButton"_s));
        QVERIFY(add);
        auto *word = add->property("contentItem").value<QQuickItem *>();
        QCOMPARE(word->property("text").toString(), u"Hinzufügen"_s);
        // The layout gives the button its width later, and a text in an item without width says
        // nothing yet about being cut off.
        QTRY_VERIFY(add->width() > 0);
        QVERIFY(!word->property("truncated").toBool());
        QVERIFY(add->width() >= 90);

        auto *date = qobject_cast<QQuickItem *>(findItem(panel->contentItem(), u"reminderDate"_s));
        // Searched inside this date field only, so the click is sure to open the month that is
        // examined below.
        auto *opener = date->findChild<QQuickItem *>(u"dateButton"_s);
        QTest::mouseClick(panel, Qt::LeftButton, {},
            opener->mapToScene(QPointF(opener->width() / 2, opener->height() / 2)).toPoint());
        // A popup is a QObject and not an item, so it cannot be found or mapped to the scene as
        // one. Its background item gives the area it covers.
        auto *popup = date->findChild<QObject *>(u"datePopup"_s);
        QTRY_VERIFY(popup->property("opened").toBool());
        auto *surface = popup->property("background").value<QQuickItem *>();
        const QRectF month = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
        // Over the chips and the attachment buttons, and inside the panel.
        QVERIFY(month.height() > 200);
        QVERIFY(month.bottom() <= panel->height());
        auto *chip = qobject_cast<QQuickItem *>(findItem(panel->contentItem(), u"quickDate-0"_s));
        // Overlapping the first chip shows that the month lies over the sheet and does not push
        // its content down.
        QVERIFY(month.intersects(chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()))));
        save(*panel, u"reminder-sheet-month"_s);
        // Escape closes the month and leaves the sheet open.
        panel->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(panel, windowSystemWaitMs));
        // The open month takes this Escape, although the same key cancels the sheet when no month
        // is open. The order of the two is what the next checks keep.
        QTest::keyClick(panel, Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY(controller.panel());
        // The keyboard is back on the date field: Tab goes on from there.
        QCOMPARE(panel->activeFocusItem(), opener);
        QTest::keyClick(panel, Qt::Key_Tab);
        QCOMPARE(panel->activeFocusItem()->objectName(), u"dayStepper"_s);
        model->cancel();
        QTRY_VERIFY(!controller.panel());
    }

    // A pasted file that is no picture-sized file is refused with the words the detail card
    // uses; the sheet says so under its drop zone.
    void shouldSayWhyAPastedFileWasNotTaken_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a pipe named like a picture") << u"pipe.png"_s << u"notFile"_s;
        QTest::newRow("a link to a device") << u"zero.png"_s << u"notFile"_s;
        QTest::newRow("more than 100 MiB") << u"huge.png"_s << u"tooLarge"_s;
    }

    void shouldSayWhyAPastedFileWasNotTaken()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        Engine engine;
        const QString source = engine.folder.filePath(name);
        if (name == u"pipe.png"_s) {
            // Opening a named pipe to read blocks until someone writes to it. The kind of file
            // therefore has to be looked at before it is opened, whatever its name ends in, or the
            // paste would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
        } else if (name == u"zero.png"_s) {
            // A symbolic link, so the check has to follow it to its target. The device never comes
            // to an end when read, so a copy of it would not finish.
            QVERIFY(QFile::link(u"/dev/zero"_s, source));
        } else {
            QFile huge(source);
            // Sparse: no disk is spent on it.
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(AttachmentFiles::maxCopyBytes + 1));
        }
        FakeWindowSystem windows;
        pointerOnDockedScreen(windows);
        ReminderSheetController controller(windows, *engine.state, engine.engine);
        EngineObjects::of(engine.engine).set(&controller);
        controller.show({});
        QQuickWindow *panel = controller.panel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel, windowSystemWaitMs));
        auto *model = panel->findChild<ReminderSheetModel *>(u"reminderSheetModel"_s);
        auto *line = qobject_cast<QQuickItem *>(findItem(panel->contentItem(), u"refusalLine"_s));
        QVERIFY(model && line);
        QVERIFY(!line->isVisible());

        // when the file is pasted away from the text fields
        auto *data = new QMimeData;
        // Only the path goes to the clipboard, not the content, so the refusal has to come from
        // looking at the file on disk.
        data->setUrls({ QUrl::fromLocalFile(source) });
        QGuiApplication::clipboard()->setMimeData(data);
        panel->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(panel, windowSystemWaitMs));
        auto *linkButton = qobject_cast<QQuickItem *>(findItem(panel->contentItem(), u"attachButton.link"_s));
        linkButton->forceActiveFocus();
        QTest::keySequence(panel, QKeySequence::Paste);

        // then nothing joins the sheet and it says why, as the detail card does
        QTRY_VERIFY(line->isVisible());
        QCOMPARE(line->property("text").toString(), engine.texts.L(u"attachment.refused."_s + reason, { name }));
        QVERIFY(model->attachments().isEmpty());
        save(*panel, u"sheet-refused-"_s + reason);
        model->cancel();
        QTRY_VERIFY(!controller.panel());
    }

    // The link button waits for all that its read of the clipboard announced: a picture whose
    // copy could not be written counts too, and the link row opens as for any other content.
    void shouldSettleTheLinkReadWhenACopyFails()
    {
        Engine engine;
        // The attachments folder cannot be made: a file stands in its place.
        QFile blocker(engine.folder.filePath(u"attachments"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        FakeWindowSystem windows;
        pointerOnDockedScreen(windows);
        ReminderSheetController controller(windows, *engine.state, engine.engine);
        EngineObjects::of(engine.engine).set(&controller);
        controller.show({});
        QQuickWindow *panel = controller.panel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel, windowSystemWaitMs));
        auto *model = panel->findChild<ReminderSheetModel *>(u"reminderSheetModel"_s);
        auto *linkButton = qobject_cast<QQuickItem *>(findItem(panel->contentItem(), u"attachButton.link"_s));
        QVERIFY(model && linkButton);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // A picture and no text, so there is no address to turn into a link and the read has only
        // the copy to wait for.
        QGuiApplication::clipboard()->setImage(picture);

        QTest::mouseClick(panel, Qt::LeftButton, {},
            linkButton->mapToScene(QPointF(linkButton->width() / 2, linkButton->height() / 2)).toPoint());

        // If the failed copy were not counted as finished, the read would stay open and this wait
        // would run out.
        QTRY_VERIFY(model->linkOpen());
        QVERIFY(model->attachments().isEmpty());
        // A failed copy is not named to the user.
        QVERIFY(!findItem(panel->contentItem(), u"refusalLine"_s)->property("visible").toBool());
        model->cancel();
        QTRY_VERIFY(!controller.panel());
    }

    void shouldShowAttachmentRows()
    {
        Engine engine;
        const QString pdf = engine.folder.filePath(u"Angebot 2025 final version with a long name.pdf"_s);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(0x5B, 0x8C, 0xFF));
        const QString png = engine.folder.filePath(u"photo.png"_s);
        QVERIFY(picture.save(png));

        QObject *root = nullptr;
        // Paths and names are pasted into single-quoted QML strings, so they must not contain a
        // quote or a backslash. The parentheses around each attachment make it an object; bare
        // braces would be read as a block of statements.
        const QByteArray qml
            = QByteArray(
                  "Column {\n width: 320; spacing: 8\n"
                  " AttachmentRow { objectName: 'file'; width: 320; attachment: ({ id: '1', kind: 'file', name: '")
            + QFileInfo(pdf).fileName().toUtf8() + "', location: '" + pdf.toUtf8()
            + "', addedAt: '2025-03-04T08:00:00Z' }) }\n"
              " AttachmentRow { objectName: 'missing'; width: 320; attachment: ({ id: '2', kind: 'file', name: "
              "'gone.txt', location: '/nonexistent/gone.txt', addedAt: '2025-03-04T08:00:00Z' }) }\n"
              " AttachmentRow { objectName: 'link'; width: 320; removable: true; removeButton: true; attachment: ({ "
              "id: '3', kind: 'link', name: 'example.org', location: 'https://example.org/x', addedAt: "
              "'2025-03-04T08:00:00Z' }) }\n"
              " AttachmentRow { objectName: 'image'; width: 320; preview: true; attachment: ({ id: '4', kind: 'image', "
              "name: 'photo.png', location: '"
            + png.toUtf8()
            + "', addedAt: '2025-03-04T08:00:00Z' }) }\n"
              " AttachmentDropZone { width: 320; title: 'Drop files here'; subtitle: 'or paste' }\n"
              " AttachmentDropZone { width: 320; title: 'Drop files here'; targeted: true }\n}\n";
        auto window = engine.show(qml, QSize(340, 420), &root);
        // Each row has a subtitle of the same name, so the search starts at the row and not at the
        // root.
        auto subtitle = [&](const QString &row) {
            return findItem(qobject_cast<QQuickItem *>(root->findChild<QObject *>(row)), u"attachmentSubtitle"_s)
                ->property("text")
                .toString();
        };
        QCOMPARE(subtitle(u"file"_s), u"File"_s);
        QCOMPARE(subtitle(u"missing"_s), u"File not found"_s);
        QCOMPARE(subtitle(u"link"_s), u"example.org"_s);
        auto *missing = qobject_cast<QQuickItem *>(root->findChild<QObject *>(u"missing"_s));
        // A file that is gone keeps its row and its name, but offers no action to open it.
        QVERIFY(!findItem(missing, u"attachmentAction"_s)->isVisible());
        auto *link = qobject_cast<QQuickItem *>(root->findChild<QObject *>(u"link"_s));
        QVERIFY(findItem(link, u"attachmentRemove"_s)->isVisible());
        auto *image = root->findChild<QObject *>(u"image"_s);
        // The card appears only once the picture has loaded, so height and pixels are checked
        // after this wait.
        QTRY_VERIFY(image->property("showsCard").toBool());
        QCOMPARE(image->property("height").toInt(), 96);
        const QImage shot = save(*window, u"attachments"_s);
        // The picture is cut to the card's rounded corners, all four of them: the window shows there.
        const QRect card = qobject_cast<QQuickItem *>(image)->mapRectToScene(QRectF(0, 0, 320, 96)).toRect();
        const QColor blue(0x5B, 0x8C, 0xFF);
        // Adds up the differences of the three channels, which leaves room for smoothing and
        // scaling. Picture and window colour are 80 + 127 + 235 = 442 apart, so the limit of 40
        // cannot take one for the other.
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
        };
        QVERIFY(near(shot.pixelColor(card.center()), blue));
        // Twelve pixels in from both edges is already past the rounding, so the corners are cut
        // but no wide margin is left around the picture.
        QVERIFY(near(shot.pixelColor(card.left() + 12, card.top() + 12), blue));
        for (const QPoint corner : { card.topLeft(), card.topRight(), card.bottomLeft(), card.bottomRight() }) {
            // Steps one pixel towards the middle on both axes: (+1, +1) from the top left, (-1,
            // +1) from the top right. That point is still within the rounded-off part, so a square
            // corner would show blue there.
            const QPoint inside
                = corner + QPoint(corner.x() == card.left() ? 1 : -1, corner.y() == card.top() ? 1 : -1);
            QVERIFY(near(shot.pixelColor(inside), QColor(0x0B, 0x0D, 0x14)));
        }

        // Clicks the body of the row, away from its remove button. The fixture records the address
        // the row asked to open, so it can be compared here.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, link->mapToScene(QPointF(60, 20)).toPoint());
        QCOMPARE(engine.opened, QList<QUrl> { QUrl(u"https://example.org/x"_s) });

        // Qt 6.4's software renderer keeps the texture of a picture that is still shown when its
        // window goes; one frame without it lets it go.
        QSignalSpy frames(window.get(), &QQuickWindow::frameSwapped);
        image->setProperty("preview", false);
        QTRY_VERIFY(frames.size() > 0);
    }
};

} // namespace tst_quickadd

QTEST_MAIN(tst_quickadd::TestQuickAdd)
#include "tst_quickadd.moc"
