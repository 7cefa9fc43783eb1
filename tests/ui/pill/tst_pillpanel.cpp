#include "DesktopTools.h"
#include "EngineFixture.h"
#include "LocalTime.h"
#include "TestPaths.h"
#include "XServer.h"
#include "pill/DetailCardModel.h"
#include "pill/DetailPanelController.h"
#include "pill/StatusPillController.h"
#include "pill/StatusPillModel.h"
#include "sidebar/SidebarUIState.h"
#include "system/DesktopEntryIndex.h"
#include "system/QtTimerSource.h"
#include "system/SystemClock.h"
#include "x11/X11WindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <sys/stat.h>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace tst_pillpanel {

using namespace DesktopTools;

namespace {

const Calendar berlin = LocalTime::calendarIn("Europe/Berlin");

PlanItem block(const QString &id, const QString &start, int minutes, std::optional<QString> firstStep = {})
{
    PlanItem item;
    item.id = id;
    item.title = u"Write the offer"_s;
    item.category = Category::Sales;
    item.start = LocalTime::at(berlin, u"2025-03-04 "_s + start);
    item.duration = minutes * 60.0;
    item.firstStep = std::move(firstStep);
    return item;
}

StatusPillContent upcoming(const PlanItem &item, int minutes)
{
    return { StatusPillContent::Upcoming { BannerInfo { item, minutes } } };
}

QString pictureFolder()
{
    const QString folder = testScreensFolder();
    QDir().mkpath(folder);
    return folder;
}

// The placements that reach Qt's connection for one window, each as the window manager's or
// the server's ("sent" or not), for the message of a failed wait: where Qt's idea of a
// window's place comes from.
class ConfigureNotices : public QAbstractNativeEventFilter
{
public:
    ConfigureNotices() { qGuiApp->installNativeEventFilter(this); }
    ~ConfigureNotices() override { qGuiApp->removeNativeEventFilter(this); }
    ConfigureNotices(const ConfigureNotices &) = delete;
    ConfigureNotices &operator=(const ConfigureNotices &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (eventType != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY)
            return false;
        const auto *notice = static_cast<const xcb_configure_notify_event_t *>(message);
        m_heard.append({ notice->window,
            QStringLiteral("%1 %2,%3 %4x%5")
                .arg((event->response_type & 0x80) != 0 ? u"sent"_s : u"server"_s)
                .arg(notice->x)
                .arg(notice->y)
                .arg(notice->width)
                .arg(notice->height) });
        return false;
    }
    QString of(quint32 window) const
    {
        QStringList lines;
        for (const auto &[id, line] : m_heard)
            if (id == window)
                lines.append(line);
        return lines.join(u"; "_s);
    }

private:
    QList<std::pair<quint32, QString>> m_heard;
};

void moveTo(QPoint point)
{
    run(u"xdotool"_s, { u"mousemove"_s, QString::number(point.x()), QString::number(point.y()) });
}

} // namespace

// The status pill on a real desktop: Xvfb, openbox, an xterm in front with a strut at the top.
class TestPillPanel : public QObject
{
    Q_OBJECT

    SystemClock m_clock;
    QtTimerSource m_timers;
    // Its state keeps its file, where dropped files end up.
    std::unique_ptr<EngineFixture> m_app;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<DesktopEntryIndex> m_directory;
    std::unique_ptr<X11WindowSystem> m_system;
    std::unique_ptr<Terminal> m_xterm;
    const PlanItem m_block = block(u"offer"_s, u"09:00"_s, 30, u"Open the draft"_s);
    int m_dismissed = 0;
    int m_away = 0;
    int m_jokers = 0;

    StatusPillActions actions()
    {
        return { [this] { ++m_dismissed; }, [this] { ++m_away; }, [this] { ++m_jokers; } };
    }

    std::unique_ptr<StatusPillController> makeController()
    {
        StatusPillController::Options options;
        options.windowSystem = m_system.get();
        options.timers = &m_timers;
        options.clock = &m_clock;
        options.state = m_app->state.get();
        options.texts = &m_app->texts;
        auto controller = std::make_unique<StatusPillController>(options);
        controller->setEngine(&m_app->engine);
        return controller;
    }

    // The row shown at its place: centred on the 2560-pixel screen, 8 pixels under the xterm's
    // strut. While openbox frames the window Qt may see it elsewhere for a moment, and a busy
    // machine lets a test read its place in that moment.
    [[nodiscard]] static bool shownInPlace(const StatusPillController &pill)
    {
        return QTest::qWaitFor(
            [&] { return pill.panel()->isExposed() && pill.panel()->geometry().topLeft() == QPoint(1080, 48); },
            windowSystemWaitMs);
    }

    // Where the pointer rests on the pill's row; the open card covers it too.
    static QPoint onRow(const StatusPillController &pill)
    {
        return pill.panel()->geometry().topLeft() + QPoint(200, 20);
    }

    // Rests on the pill until its card is open.
    void unfold(StatusPillController &pill)
    {
        moveTo(onRow(pill));
        QTRY_VERIFY2(pill.model().expanded(), described(pill).constData());
    }

    // What the pill went by, for the message of a failed wait.
    QByteArray described(const StatusPillController &pill) const
    {
        const QPoint pointer = m_system->pointer().position;
        const QRect panel = pill.panel() ? pill.panel()->geometry() : QRect();
        return QStringLiteral(
            "hover phase %1 (waiting %2, must leave %3), panel %4,%5 %6x%7 (visible %8), pointer %9,%10")
            .arg(int(pill.hover().phase))
            .arg(pill.waiting())
            .arg(pill.hover().mustLeave)
            .arg(panel.x())
            .arg(panel.y())
            .arg(panel.width())
            .arg(panel.height())
            .arg(pill.panel() && pill.panel()->isVisible())
            .arg(pointer.x())
            .arg(pointer.y())
            .toUtf8();
    }

    static constexpr QPoint away { 1200, 700 };
    void awayFromThePill() { moveTo(away); }

private Q_SLOTS:
    void initTestCase()
    {
        m_app = std::make_unique<EngineFixture>(EngineFixture::Options {
            LocalTime::at(berlin, u"2025-03-04 08:55"_s), berlin, true, QLocale(QLocale::English, QLocale::Germany) });
        qputenv("XDG_DATA_HOME", m_app->folder.filePath(u"data"_s).toUtf8());
        qputenv("XDG_DATA_DIRS", m_app->folder.filePath(u"system"_s).toUtf8());
        DayPlan plan = m_app->state->plan();
        plan.items = { m_block };
        m_app->state->setPlan(plan);

        m_windowManager = std::make_unique<WindowManager>();
        QVERIFY(m_windowManager->waitUntilReady());
        m_directory = std::make_unique<DesktopEntryIndex>();
        m_system = std::make_unique<X11WindowSystem>(
            *m_directory, QDBusConnection::sessionBus(), QDBusConnection::sessionBus());

        // An xterm in front, as a top panel: its strut keeps 40 pixels at the top free.
        m_xterm
            = std::make_unique<Terminal>(QStringList { u"-class"_s, u"KolvexaTop"_s, u"-geometry"_s, u"80x2+0+0"_s });
        QVERIFY(m_xterm->waitForWindow(u"KolvexaTop"_s) != 0);
        run(u"xprop"_s,
            { u"-id"_s, QString::number(m_xterm->window()), u"-f"_s, u"_NET_WM_STRUT_PARTIAL"_s, u"32c"_s, u"-set"_s,
                u"_NET_WM_STRUT_PARTIAL"_s, u"0,0,40,0,0,0,0,0,0,2559,0,0"_s });
        QTRY_COMPARE(m_system->usableArea(QGuiApplication::primaryScreen()).top(), 40);
    }

    void init()
    {
        activate(m_xterm->window());
        QTRY_COMPARE(activeWindow(), m_xterm->window());
        awayFromThePill();
        m_dismissed = m_away = m_jokers = 0;
    }

    void rowShowsTheContent_data()
    {
        QTest::addColumn<StatusPillContent>("content");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("eyebrow");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("button");
        // What a tap and the button call: "" nothing, "d" dismiss, "a" away, "j" jokers.
        QTest::addColumn<QString>("tapCalls");
        QTest::addColumn<QString>("buttonCalls");

        const PlanItem plain = block(u"plain"_s, u"09:00"_s, 30);
        QTest::newRow("upcoming in 2 minutes, first step")
            << upcoming(m_block, 2) << u"clock"_s << u"sales"_s << u"In 2 min"_s << u"Write the offer"_s
            << u"Open the draft"_s << QString() << u"d"_s << QString();
        QTest::newRow("upcoming in 1 minute, its times")
            << upcoming(plain, 1) << u"clock"_s << u"sales"_s << u"Starting now"_s << u"Write the offer"_s
            << u"09:00\u201309:30"_s << QString() << u"d"_s << QString();
        QTest::newRow("upcoming at 0 minutes")
            << upcoming(plain, 0) << u"clock"_s << u"sales"_s << u"Starting now"_s << u"Write the offer"_s
            << u"09:00\u201309:30"_s << QString() << u"d"_s << QString();
        QTest::newRow("hard mode") << StatusPillContent { StatusPillContent::HardMode { plain } } << u"lock.fill"_s
                                   << u"sales"_s << u"Locked until 09:30"_s << u"Write the offer"_s << QString()
                                   << u"I'm away"_s << QString() << u"a"_s;
        QTest::newRow("end of work, no jokers")
            << StatusPillContent { StatusPillContent::Feierabend { 0 } } << u"moon.stars.fill"_s << QString()
            << u"End of work"_s << QString() << QString() << u"Emergency"_s << QString() << u"j"_s;
        QTest::newRow("end of work, a negative count")
            << StatusPillContent { StatusPillContent::Feierabend { -1 } } << u"moon.stars.fill"_s << QString()
            << u"End of work"_s << QString() << QString() << u"Emergency"_s << QString() << u"j"_s;
        QTest::newRow("end of work, one joker")
            << StatusPillContent { StatusPillContent::Feierabend { 1 } } << u"moon.stars.fill"_s << QString()
            << u"End of work"_s << QString() << QString() << u"Joker (1)"_s << QString() << u"j"_s;
        QTest::newRow("break") << StatusPillContent { StatusPillContent::Pause {
            LocalTime::at(berlin, u"2025-03-04 10:15"_s) } }
                               << u"figure.walk"_s << QString() << u"Break until 10:15"_s << QString()
                               << u"Get up and move."_s << QString() << QString() << QString();
    }

    void rowShowsTheContent()
    {
        QFETCH(StatusPillContent, content);
        auto pill = makeController();
        pill->show(content, actions());
        const StatusPillModel &model = pill->model();
        QTEST(model.symbol(), "symbol");
        QTEST(model.category(), "category");
        QTEST(model.eyebrow(), "eyebrow");
        QTEST(model.title(), "title");
        QTEST(model.sub(), "sub");
        QTEST(model.button(), "button");

        const auto calls
            = [this] { return QString(m_dismissed, u'd') + QString(m_away, u'a') + QString(m_jokers, u'j'); };
        pill->model().tap();
        QTEST(calls(), "tapCalls");
        m_dismissed = m_away = m_jokers = 0;
        pill->model().pressButton();
        QTEST(calls(), "buttonCalls");
    }

    void shouldFloatCentredUnderTheStrutWithoutTakingTheKeyboard()
    {
        auto pill = makeController();
        const QList<std::pair<QString, StatusPillContent>> contents {
            { u"upcoming"_s, upcoming(m_block, 4) },
            { u"hardmode"_s, { StatusPillContent::HardMode { m_block } } },
            { u"feierabend"_s, { StatusPillContent::Feierabend { 2 } } },
            { u"pause"_s, { StatusPillContent::Pause { LocalTime::at(berlin, u"2025-03-04 10:15"_s) } } },
        };
        for (const auto &[name, content] : contents) {
            pill->show(content, actions());
            QQuickWindow *panel = pill->panel();
            QVERIFY(panel);
            QTRY_VERIFY(panel->isExposed());
            const auto id = quint32(panel->winId());
            // Centred on the 2560-pixel screen, 8 pixels under the xterm's strut, 400 wide.
            QTRY_COMPARE(rootGeometry(id).topLeft(), QPoint(1080, 48));
            QCOMPARE(rootGeometry(id).width(), 400);
            QCOMPARE(run(u"xdotool"_s, { u"getactivewindow"_s }).toUInt(), m_xterm->window());
            const QString states = windowProperty(id, u"_NET_WM_STATE"_s);
            for (const QString &state :
                { u"_NET_WM_STATE_ABOVE"_s, u"_NET_WM_STATE_SKIP_TASKBAR"_s, u"_NET_WM_STATE_SKIP_PAGER"_s })
                QVERIFY2(states.contains(state), qPrintable(states));
            // Sticky, as openbox keeps it: on every desktop (it drops the sticky state we set).
            QVERIFY(windowProperty(id, u"_NET_WM_DESKTOP"_s).contains(u"4294967295"_s));
            QTRY_VERIFY(panel->grabWindow().save(QDir(pictureFolder()).filePath(u"pill-"_s + name + u".png"_s)));
        }
    }

    void shouldUnfoldAfterARestAndFoldAfterLeaving()
    {
        auto pill = makeController();
        pill->show(upcoming(m_block, 4), actions());
        QVERIFY(shownInPlace(*pill));
        const QRect row = pill->panel()->geometry();
        QSignalSpy expanded(&pill->model(), &StatusPillModel::expandedChanged);

        // A short rest passes by. One xdotool moves onto the row and away again, so starting a
        // second tool on a busy machine doesn't lengthen the rest; the events are handled while
        // it runs.
        const QPoint on = onRow(*pill);
        QProcess rest;
        rest.start(u"xdotool"_s,
            { u"mousemove"_s, QString::number(on.x()), QString::number(on.y()), u"sleep"_s, u"0.15"_s, u"mousemove"_s,
                QString::number(away.x()), QString::number(away.y()) });
        QVERIFY(rest.waitForStarted());
        QTRY_COMPARE(rest.state(), QProcess::NotRunning);
        QTest::qWait(400);
        QCOMPARE(expanded.count(), 0);
        QVERIFY(!pill->waiting());

        // A longer one unfolds the card, which hangs from the same top edge, centred.
        unfold(*pill);
        QTRY_VERIFY(pill->panel()->geometry().height() > row.height());
        QCOMPARE(pill->panel()->geometry().top(), row.top());
        QCOMPARE(pill->panel()->geometry().center().x(), row.center().x());
        QCOMPARE(run(u"xdotool"_s, { u"getactivewindow"_s }).toUInt(), m_xterm->window());

        // Leaving folds it; a button held outside holds it open.
        awayFromThePill();
        QTRY_VERIFY(!pill->model().expanded());
        QTRY_COMPARE(pill->panel()->geometry(), row);
        QVERIFY(!pill->waiting());
        unfold(*pill);
        awayFromThePill();
        run(u"xdotool"_s, { u"mousedown"_s, u"1"_s });
        QTest::qWait(1000);
        QVERIFY(pill->model().expanded());
        run(u"xdotool"_s, { u"mouseup"_s, u"1"_s });
        QTRY_VERIFY(!pill->model().expanded());
        QCOMPARE(m_dismissed, 0);
    }

    void shouldPinOnAClickAndFoldOnEscapeUntilLeftAndEntered()
    {
        auto pill = makeController();
        pill->show(upcoming(m_block, 4), actions());
        QVERIFY(shownInPlace(*pill));
        unfold(*pill);

        run(u"xdotool"_s, { u"click"_s, u"1"_s });
        QTRY_COMPARE(pill->card().pinnedID(), std::optional(m_block.id));
        const auto panelID = quint32(pill->panel()->winId());
        QTRY_COMPARE(activeWindow(), panelID);
        QCOMPARE(pill->hover().phase, PillHover::Phase::Pinned);

        // Pinned, it stays open with the pointer far away and nothing armed.
        awayFromThePill();
        QTest::qWait(800);
        QVERIFY(pill->model().expanded());
        QVERIFY(!pill->waiting());

        // Escape folds it at once; resting on it again does nothing until the pointer has left.
        moveTo(onRow(*pill));
        run(u"xdotool"_s, { u"key"_s, u"Escape"_s });
        QTRY_VERIFY(!pill->model().expanded());
        QVERIFY(!pill->card().pinnedID());
        QTest::qWait(500);
        QVERIFY(!pill->model().expanded());
        awayFromThePill();
        QTRY_VERIFY(!pill->hover().mustLeave);
        unfold(*pill);
        QCOMPARE(m_dismissed, 0);
    }

    void shouldHoldTheEngineChangesUntilTheFold()
    {
        auto pill = makeController();
        pill->show(upcoming(m_block, 4), actions());
        QVERIFY(shownInPlace(*pill));
        unfold(*pill);

        // The same block one minute later shows at once; hard mode waits for the fold.
        pill->show(upcoming(m_block, 3), actions());
        QCOMPARE(pill->model().eyebrow(), u"In 3 min"_s);
        pill->show({ StatusPillContent::HardMode { m_block } }, actions());
        QCOMPARE(pill->model().kind(), u"upcoming"_s);
        QVERIFY(pill->hasDeferredChange());
        QVERIFY(pill->model().expanded());

        awayFromThePill();
        QTRY_COMPARE(pill->model().kind(), u"hardMode"_s);
        QVERIFY(!pill->model().expanded());
        QVERIFY(pill->panel()->isVisible());
    }

    // Two files dropped on the row of a coming block go to its task: one entry in the state's
    // file for all of the task's chunks, in the order they were dropped.
    void shouldKeepFilesDroppedOnTheRowPerTask()
    {
        const DayPlan before = m_app->state->plan();
        PlanItem first = m_block;
        first.id = u"offer#1"_s;
        PlanItem second = block(u"offer#2"_s, u"14:00"_s, 30);
        DayPlan plan = before;
        plan.items = { first, second };
        m_app->state->setPlan(plan);
        auto pill = makeController();
        pill->show(upcoming(first, 4), actions());
        QVERIFY(shownInPlace(*pill));

        QList<QUrl> files;
        for (const QString &name : { u"brief.txt"_s, u"plan.pdf"_s }) {
            QFile file(m_app->folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("content of " + name.toUtf8());
            files << QUrl::fromLocalFile(file.fileName());
        }
        QMimeData data;
        data.setUrls(files);
        const QPoint onTheRow(200, 20);
        QDragEnterEvent enter(onTheRow, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pill->panel(), &enter);
        QDropEvent drop(onTheRow, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pill->panel(), &drop);
        QVERIFY(drop.isAccepted());

        QTRY_COMPARE(m_app->storedExtras().value(u"offer"_s).toObject().value(u"attachments"_s).toArray().size(), 2);
        const QJsonObject extras = m_app->storedExtras();
        QCOMPARE(extras.keys(), QStringList { u"offer"_s });
        const QJsonArray attachments = extras.value(u"offer"_s).toObject().value(u"attachments"_s).toArray();
        QCOMPARE(attachments.at(0).toObject().value(u"name"_s).toString(), u"brief.txt"_s);
        QCOMPARE(attachments.at(1).toObject().value(u"name"_s).toString(), u"plan.pdf"_s);
        m_app->state->setPlan(before);
    }

    // A file the row cannot take is named with why, in the detail card's words: on the row, or
    // on the card that the drag unfolded over it.
    void shouldSayWhyAFileDroppedOnTheRowWasNotTaken()
    {
        const DayPlan before = m_app->state->plan();
        DayPlan plan = before;
        plan.items = { m_block };
        m_app->state->setPlan(plan);
        auto pill = makeController();
        pill->show(upcoming(m_block, 4), actions());
        QVERIFY(shownInPlace(*pill));
        const QString pipe = m_app->folder.filePath(u"pipe.png"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(pipe) });
        const QPoint onTheRow(200, 20);
        QDragEnterEvent enter(onTheRow, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pill->panel(), &enter);
        QDropEvent drop(onTheRow, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pill->panel(), &drop);
        QVERIFY(drop.isAccepted());

        const QString expected = m_app->texts.L(u"attachment.refused.notFile"_s, { u"pipe.png"_s });
        const auto told = [&pill, &expected] {
            const auto lines = pill->panel()->findChildren<QQuickItem *>();
            return std::any_of(lines.cbegin(), lines.cend(), [&expected](const QQuickItem *line) {
                return (line->objectName() == u"pillRefusal"_s || line->objectName() == u"refusalLine"_s)
                    && line->isVisible() && line->property("text").toString() == expected;
            });
        };
        QTRY_VERIFY(told());
        // The panel grows to the line before the picture is taken.
        const auto *root = pill->panel()->findChild<QQuickItem *>(u"pillRoot"_s);
        QVERIFY(root);
        QTRY_VERIFY(pill->panel()->height() >= int(std::ceil(root->implicitHeight())));
        QVERIFY(pill->panel()->grabWindow().save(QDir(pictureFolder()).filePath(u"pill-refused.png"_s)));
        QFile::remove(pipe);
        m_app->state->setPlan(before);
    }

    // A drag that passes over the pill unfolds it; once it has left without a drop and the
    // button is up, the pill folds. While another window holds the pointer no crossings reach
    // the pill, so only the drag's own leave can tell it.
    void shouldFoldAfterADragPassedOverWithoutADrop()
    {
        awayFromThePill();
        auto pill = makeController();
        pill->show(upcoming(m_block, 4), actions());
        QVERIFY(shownInPlace(*pill));
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(m_app->folder.filePath(u"state.json"_s)) });
        // The button goes down on the xterm, which holds the pointer from then on.
        moveTo({ 10, 10 });
        run(u"xdotool"_s, { u"mousedown"_s, u"1"_s });
        moveTo(onRow(*pill));
        QDragEnterEvent enter(QPoint(200, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pill->panel(), &enter);
        QTRY_VERIFY(pill->model().expanded());

        awayFromThePill();
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(pill->panel(), &leave);
        run(u"xdotool"_s, { u"mouseup"_s, u"1"_s });

        QTRY_VERIFY(!pill->model().expanded());
        QVERIFY(!pill->hover().inUse());
    }

    // The sidebar's card panel shows a hovered card without taking the keyboard, takes it when
    // the card is pinned with keys, and closes the card when an xterm takes the keyboard back.
    void shouldCloseTheSidebarsCardWhenAnotherWindowTakesTheKeyboard()
    {
        SidebarUIState ui(m_timers, [] { return QPointF(); });
        DetailPanelController controller(ui, *m_app->state, *m_system, m_app->engine);
        DetailCardModel &card = *ui.detail();
        const QRect usable = m_system->usableArea(QGuiApplication::primaryScreen());
        card.setAnchor(QRectF(usable.right() - 300, usable.top() + 200, 300, 40));
        card.setSidebarEdge(usable.right() - 320);

        ConfigureNotices notices;
        card.hover(m_block.id);
        QTRY_VERIFY(controller.panel() && controller.panel()->isExposed());
        const auto panelID = quint32(controller.panel()->winId());
        const auto placed = [&] {
            return QStringLiteral("on the root %1, for Qt %2, placements heard: %3")
                .arg(QDebug::toString(rootGeometry(panelID)), QDebug::toString(controller.panel()->geometry()),
                    notices.of(panelID));
        };
        QTRY_VERIFY2(rootGeometry(panelID) == controller.panel()->geometry(), qPrintable(placed()));
        QVERIFY(windowProperty(panelID, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_ABOVE"_s));
        QCOMPARE(activeWindow(), m_xterm->window());

        card.pin(m_block.id, true);
        QTRY_COMPARE(activeWindow(), panelID);
        activate(m_xterm->window());
        QTRY_VERIFY(card.shownID().isEmpty());
        QVERIFY(!card.pinnedID());
        QTRY_VERIFY(!controller.panel()->isVisible());
    }
};

} // namespace tst_pillpanel

KOLVEXA_X11_TEST_MAIN(tst_pillpanel::TestPillPanel)
#include "tst_pillpanel.moc"
