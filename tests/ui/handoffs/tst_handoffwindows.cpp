// The hand-off windows over a real coordinator and a real hand-off folder: the window before a
// break with its sessions turning from writing to written, the window after it with the open
// hand-offs to pick from, and neither drawing nor polling while hidden. The offscreen display is
// a full-HD one, room enough for both cards side by side.

#include "WindowSystemWaits.h"
#include "handoffs/HandoffCoordinator.h"
#include "handoffs/HandoffWindows.h"
#include "handoffs/ResumeCardModel.h"
#include "kit/EngineObjects.h"
#include "kit/Texts.h"
#include "model/DaySettings.h"
#include "model/PlanItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tst_handoffwindows {

namespace {

const QTimeZone windowsZone("Europe/Berlin");
// A Monday, 12:00 in Berlin; the break starts at 12:10.
const QDateTime windowsNoon(QDate(2026, 3, 2), QTime(11, 0), Qt::UTC);

void windowsWrite(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

QByteArray windowsDocument(const QString &project, const QString &session, const QDateTime &created,
    const QByteArray &branch = "main",
    const QByteArray &body = "## Stand\nParser steht.\n## Nächste Schritte\n- Tests\n")
{
    return "---\nproject: " + project.toUtf8() + "\nbranch: " + branch + "\nsession_id: " + session.toUtf8()
        + "\ncreated: " + created.toString(Qt::ISODate).toUtf8() + "\n---\n" + body;
}

QByteArray windowsRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QQuickItem *> windowsItems(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->objectName() == name && root->isVisible())
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found += windowsItems(child, name);
    return found;
}

QString windowsText(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> items = windowsItems(root, name);
    return items.isEmpty() ? QString() : items.first()->property("text").toString();
}

struct WindowsRig
{
    QTemporaryDir home;
    QSettings defaults { home.filePath(u"defaults.ini"_s), QSettings::IniFormat };
    QDateTime now = windowsNoon;
    Texts texts { QLocale(u"de_DE"_s) };
    QQmlEngine engine;
    std::unique_ptr<HandoffCoordinator> coordinator;
    std::unique_ptr<HandoffWindows> windows;

    WindowsRig()
    {
        EngineObjects::of(engine).set(&texts);
        // As the program's engine: the windows draw with the parts of other modules too.
        engine.addImportPath(u"qrc:/qt/qml"_s);
        HandoffCoordinator::Options options;
        options.home = home.path();
        options.defaults = &defaults;
        options.now = [this] { return now; };
        options.calendar = [] { return Calendar(windowsZone); };
        coordinator = std::make_unique<HandoffCoordinator>(std::move(options));
        HandoffViewContext context;
        context.coordinator = coordinator.get();
        context.texts = &texts;
        context.now = [this] { return now; };
        context.zone = [] { return windowsZone; };
        windows = std::make_unique<HandoffWindows>(engine, std::move(context));
    }

    // A lunch break at 12:10, which writes the marker.
    void announceBreak(const QString &title = u"Mittag"_s)
    {
        PlanItem lunch;
        lunch.id = u"lunch"_s;
        lunch.title = title;
        lunch.category = Category::Pause;
        lunch.start = now.addSecs(600);
        lunch.duration = 3600;
        coordinator->sync(lunch, now);
    }

    // The question file the hook leaves for a session it asked.
    QString ask(const QString &session, const QString &project)
    {
        const HandoffStore &store = coordinator->store();
        const QString target = store.handoffsFolder() + u'/' + session + u".md"_s;
        windowsWrite(store.stateFolder() + u'/' + session + u'.' + HandoffStore::sanitizedID(coordinator->marker()->id)
                + u".asked"_s,
            project.toUtf8() + '\n' + target.toUtf8() + '\n');
        return target;
    }
};

// The evening after a 17:00 end of work on a Monday, 20:00 in Berlin, with `saved` documents of
// as many sessions saved after work (newest first by name: "saved-0" is the newest).
struct ResumeRig
{
    QTemporaryDir home;
    QSettings defaults { home.filePath(u"defaults.ini"_s), QSettings::IniFormat };
    QDateTime now { QDate(2026, 3, 2), QTime(19, 0), Qt::UTC };
    const QDateTime workEnd { QDate(2026, 3, 2), QTime(16, 0), Qt::UTC };
    Texts texts { QLocale(u"de_DE"_s) };
    QProcessEnvironment environment;
    FeierabendHandoffs::Release release;
    int reopened = 0;
    std::unique_ptr<HandoffCoordinator> coordinator;

    explicit ResumeRig(int saved)
    {
        environment.insert(u"PATH"_s, home.filePath(u"bin"_s) + u":/usr/bin:/bin"_s);
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"KOLVEXA_RECORD"_s, home.filePath(u"record"_s));
        environment.insert(u"DISPLAY"_s, qEnvironmentVariable("KOLVEXA_TEST_DISPLAY"));
        environment.insert(u"TERMINAL"_s, u"xterm"_s);
        HandoffCoordinator::Options options;
        options.home = home.path();
        options.defaults = &defaults;
        options.now = [this] { return now; };
        options.calendar = [] { return Calendar(windowsZone); };
        options.environment = environment;
        coordinator = std::make_unique<HandoffCoordinator>(std::move(options));
        const HandoffStore &store = coordinator->store();
        // The folders as the program makes them: a folder found open to others stays untouched.
        QVERIFY(!store.preparedFolder(u"handoffs"_s));
        for (int i = 0; i < saved; ++i) {
            const QByteArray body = i == 0 ? "## Stand\nParser steht. Rest folgt.\n## Nächste Schritte\n1. Tests\n"
                                           : "## Stand\nOffen.\n";
            windowsWrite(store.handoffsFolder() + u"/saved-%1.md"_s.arg(i),
                windowsDocument(
                    u"/p/project%1"_s.arg(i), u"s%1"_s.arg(i), workEnd.addSecs(600 - 60 * i), "main", body));
        }
    }

    std::unique_ptr<ResumeCardModel> card(bool compact)
    {
        ResumeCardModel::Inputs inputs;
        inputs.view.coordinator = coordinator.get();
        inputs.view.texts = &texts;
        inputs.view.now = [this] { return now; };
        inputs.view.zone = [] { return windowsZone; };
        inputs.compact = compact;
        inputs.defaults = &defaults;
        inputs.expandedKey = compact ? u"resume.expanded.sidebar"_s : u"resume.expanded.day"_s;
        inputs.settings = [] { return DaySettings(); };
        inputs.release = [this] { return release; };
        inputs.reopenFeierabend = [this] { ++reopened; };
        return std::make_unique<ResumeCardModel>(std::move(inputs));
    }

    void settle()
    {
        coordinator->refresh();
        coordinator->refreshRuns(now);
        QTRY_VERIFY(!coordinator->scanning() && !coordinator->scanningRuns());
        coordinator->refresh();
        coordinator->refreshRuns(now);
        QTRY_VERIFY(!coordinator->scanning() && !coordinator->scanningRuns());
    }

    void installAgent()
    {
        QDir().mkpath(home.filePath(u"bin"_s));
        QFile agent(home.filePath(u"bin/claude"_s));
        QVERIFY(agent.open(QIODevice::WriteOnly));
        agent.write("#!/bin/sh\npwd > \"$KOLVEXA_RECORD.folder\"\n: > \"$KOLVEXA_RECORD.done\"\n");
        agent.close();
        QVERIFY(agent.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
};

QStringList resumeField(const QVariantList &rows, const QString &field)
{
    QStringList values;
    for (const QVariant &row : rows)
        values.append(row.toMap().value(field).toString());
    return values;
}

} // namespace

class TestHandoffWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void shouldCountTheMinutesToTheBreakUpAndNeverBelowZero_data()
    {
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("90 s") << 90 << qint64(2);
        QTest::newRow("120 s") << 120 << qint64(2);
        QTest::newRow("121 s") << 121 << qint64(3);
        QTest::newRow("started") << 0 << qint64(0);
        QTest::newRow("running") << -45 << qint64(0);
    }
    void shouldCountTheMinutesToTheBreakUpAndNeverBelowZero()
    {
        QFETCH(int, secondsLeft);
        QFETCH(qint64, minutes);
        QCOMPARE(HandoffBeforeModel::minutesUntil(windowsNoon.addSecs(secondsLeft), windowsNoon), minutes);
    }

    void shouldTurnASessionFromWritingToWrittenWhileTheWindowShows()
    {
        WindowsRig rig;
        rig.announceBreak();
        QVERIFY(rig.coordinator->marker());
        const QString target = rig.ask(u"sess-1"_s, u"/home/u/kolvexa"_s);

        rig.windows->showBefore();
        QQuickWindow *window = rig.windows->beforeWindow();
        QVERIFY(window && window->isVisible());
        QVERIFY(!window->isActive());
        QCOMPARE(window->width(), HandoffWindows::width);
        QQuickItem *root = window->contentItem();
        QVERIFY(rig.windows->beforeModel().active());
        QCOMPARE(windowsText(root, u"handoffBeforeEyebrow"_s), u"12:00 · in 10 Min. · Mittag"_s);
        QTRY_COMPARE(windowsItems(root, u"handoffSessionStatus"_s).size(), 1);
        QCOMPARE(windowsText(root, u"handoffSessionTitle"_s), u"kolvexa"_s);
        QCOMPARE(windowsText(root, u"handoffSessionStatus"_s), u"Schreibt Übergabe"_s);
        QCOMPARE(windowsText(root, u"handoffSessionPath"_s), target);
        QVERIFY(windowsItems(root, u"handoffBeforeEmpty"_s).isEmpty());
        QVERIFY(windowsItems(root, u"handoffSessionBranch"_s).isEmpty());

        // The agent saves its document: the window's own polling finds it.
        windowsWrite(target, windowsDocument(u"/home/u/kolvexa"_s, u"sess-1"_s, rig.now, "feature/x"));
        QTRY_COMPARE_WITH_TIMEOUT(windowsText(root, u"handoffSessionStatus"_s), u"Übergabe liegt bereit"_s, 10000);
        QCOMPARE(windowsText(root, u"handoffSessionBranch"_s), u"Branch feature/x"_s);

        // Without the marker the eyebrow goes; the questions of the cleared break go with it.
        rig.coordinator->sync(std::nullopt, rig.now);
        QTRY_VERIFY(windowsItems(root, u"handoffBeforeEyebrow"_s).isEmpty());
        QTRY_COMPARE(
            windowsText(root, u"handoffBeforeEmpty"_s), rig.texts.lookup(u"Handoffs"_s, u"handoffs.before.empty"_s));
        QVERIFY(window->isVisible());
    }

    // A break can come from a calendar invitation, whose title is anybody's: shown as markup, an
    // image tag in it would make the window fetch that address.
    void shouldShowTheBreaksTitleAsPlainText()
    {
        WindowsRig rig;
        const QString title = u"<img src=\"http://127.0.0.1:9/x.png\"><b>Mittag</b>"_s;
        rig.announceBreak(title);
        QVERIFY(rig.coordinator->marker());
        rig.ask(u"sess-1"_s, u"/home/u/kolvexa"_s);
        rig.windows->showBefore();
        QQuickItem *root = rig.windows->beforeWindow()->contentItem();
        const QList<QQuickItem *> eyebrows = windowsItems(root, u"handoffBeforeEyebrow"_s);
        QCOMPARE(eyebrows.size(), 1);
        QVERIFY(eyebrows.first()->property("text").toString().endsWith(title));
        QCOMPARE(eyebrows.first()->property("textFormat").toInt(), int(Qt::PlainText));
    }

    // The card's close button is the review's own, the one its tests guard: a tap hides the
    // window.
    void shouldCloseWithTheReviewsCloseButton()
    {
        WindowsRig rig;
        rig.announceBreak();
        rig.windows->showBefore();
        QQuickWindow *window = rig.windows->beforeWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window, windowSystemWaitMs));
        const QList<QQuickItem *> closes = windowsItems(window->contentItem(), u"cardClose"_s);
        QCOMPARE(closes.size(), 1);
        QVERIFY(QByteArray(closes.first()->metaObject()->className()).startsWith("FloatingCardClose"));
        QVERIFY(QMetaObject::invokeMethod(closes.first(), "clicked"));
        QVERIFY(!window->isVisible());
    }

    void shouldStopDrawingAndPollingWhileHiddenAndComeBackWhereItWas()
    {
        WindowsRig rig;
        rig.announceBreak();
        rig.windows->showBefore();
        QQuickWindow *window = rig.windows->beforeWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window, windowSystemWaitMs));
        QQuickItem *view = window->contentItem()->childItems().constLast();
        QVERIFY(QMetaObject::invokeMethod(view, "closeRequested"));
        QVERIFY(!window->isVisible());
        QVERIFY(!rig.windows->beforeModel().active());

        // Hidden, a changing folder and a passing minute draw nothing.
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        rig.ask(u"sess-2"_s, u"/home/u/other"_s);
        rig.coordinator->refresh();
        QTRY_VERIFY(!rig.coordinator->scanning());
        QTest::qWait(300);
        QCOMPARE(frames.count(), 0);

        window->setPosition(40, 50);
        rig.windows->showBefore();
        QCOMPARE(rig.windows->beforeWindow(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->position(), QPoint(40, 50));
        QVERIFY(rig.windows->beforeModel().active());
    }

    // The resume card coming up while the before-break card is on screen stands beside it, on
    // the screen, never over or behind it; one already on screen stays where it is.
    void shouldOpenTheResumeCardBesideTheBeforeCard()
    {
        WindowsRig rig;
        rig.announceBreak();
        rig.windows->showBefore();
        QQuickWindow *before = rig.windows->beforeWindow();
        QVERIFY(QTest::qWaitForWindowExposed(before, windowSystemWaitMs));
        rig.windows->showResume(rig.now.addSecs(-600));
        QQuickWindow *resume = rig.windows->resumeWindow();
        QVERIFY(QTest::qWaitForWindowExposed(resume, windowSystemWaitMs));
        QVERIFY2(!resume->geometry().intersects(before->geometry()),
            qPrintable(u"%1,%2 %3x%4 over %5,%6 %7x%8"_s.arg(resume->x())
                           .arg(resume->y())
                           .arg(resume->width())
                           .arg(resume->height())
                           .arg(before->x())
                           .arg(before->y())
                           .arg(before->width())
                           .arg(before->height())));
        QVERIFY(resume->screen()->availableGeometry().contains(resume->geometry()));

        resume->setPosition(30, 40);
        rig.windows->showResume(rig.now.addSecs(-600));
        QCOMPARE(resume->position(), QPoint(30, 40));
    }

    void shouldOfferTheOpenHandoffsSinceTheBreakAndSwitchBetweenThem()
    {
        WindowsRig rig;
        const QString folder = rig.coordinator->store().handoffsFolder();
        const QDateTime since = rig.now.addSecs(-600);
        windowsWrite(folder + u"/a-old.md"_s, windowsDocument(u"/p/alpha"_s, u"a"_s, rig.now.addSecs(-300)));
        windowsWrite(folder + u"/a-new.md"_s,
            windowsDocument(u"/p/alpha"_s, u"a"_s, rig.now.addSecs(-60), "-",
                "## Stand\nFast fertig.\n## Nächste Schritte\n- Review\n- Review\n"));
        windowsWrite(folder + u"/b.md"_s, windowsDocument(u"/p/beta"_s, u"b"_s, rig.now.addSecs(-120)));
        windowsWrite(folder + u"/c.md"_s, windowsDocument(u"/p/gamma"_s, u"c"_s, rig.now.addSecs(-200)));
        windowsWrite(folder + u"/early.md"_s, windowsDocument(u"/p/early"_s, u"e"_s, since.addSecs(-1)));
        rig.coordinator->close(folder + u"/c.md"_s, rig.now);
        rig.coordinator->refresh();
        QTRY_COMPARE(rig.coordinator->handoffs(since).size(), 4);

        QStringList opened;
        rig.windows->resumeModel().openDocument = [&opened](const QString &path) { opened.append(path); };
        rig.windows->showResume(since);
        QQuickWindow *window = rig.windows->resumeWindow();
        QVERIFY(window && window->isVisible());
        QQuickItem *root = window->contentItem();

        // The newest of each session that is not closed, newest first; the first one shown.
        const QList<QQuickItem *> chips = windowsItems(root, u"handoffResumeChip"_s);
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips[0]->property("modelData").toMap().value(u"chip"_s), u"alpha"_s);
        QCOMPARE(chips[1]->property("modelData").toMap().value(u"chip"_s), u"beta"_s);
        QCOMPARE(windowsText(root, u"handoffResumeTitle"_s), u"alpha"_s);
        QCOMPARE(windowsText(root, u"handoffResumeMeta"_s), u"Übergabe von 11:59"_s);
        QStringList steps;
        for (QQuickItem *entry : windowsItems(root, u"handoffSectionEntry"_s))
            steps.append(entry->property("text").toString());
        QCOMPARE(steps, (QStringList { u"Fast fertig."_s, u"- Review"_s, u"- Review"_s }));

        rig.windows->resumeModel().select(folder + u"/b.md"_s);
        QTRY_COMPARE(windowsText(root, u"handoffResumeTitle"_s), u"beta"_s);
        QCOMPARE(windowsText(root, u"handoffResumeMeta"_s), u"main · Übergabe von 11:58"_s);
        rig.windows->resumeModel().openSelected();
        QCOMPARE(opened, QStringList { folder + u"/b.md"_s });

        // A later showing takes the list afresh and starts at the first again, in the same place.
        window->setPosition(60, 70);
        rig.windows->showResume(rig.now.addSecs(3600));
        QCOMPARE(rig.windows->resumeWindow(), window);
        QCOMPARE(window->position(), QPoint(60, 70));
        root = window->contentItem();
        QVERIFY(windowsItems(root, u"handoffResumeChip"_s).isEmpty());
        QVERIFY(windowsItems(root, u"handoffResumeTitle"_s).isEmpty());
        QCOMPARE(windowsText(root, u"handoffResumeEmpty"_s), u"Keine offenen Übergaben."_s);
    }

    void shouldShowTheRunsFirstAndTheSavedHandoffsUpToThePlacesLimit_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<QString>("linesMore");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("savedMore");
        QTest::newRow("sidebar") << true << QStringList { u"project0"_s, u"project1"_s, u"project2"_s, u"project3"_s }
                                 << u"+1 weitere"_s << 1 << u"+4 weitere"_s;
        QTest::newRow("day") << false
                             << QStringList { u"project0"_s, u"project1"_s, u"project2"_s, u"project3"_s,
                                    u"project4"_s }
                             << QString() << 3 << u"+2 weitere"_s;
    }
    void shouldShowTheRunsFirstAndTheSavedHandoffsUpToThePlacesLimit()
    {
        QFETCH(bool, compact);
        QFETCH(QStringList, projects);
        QFETCH(QString, linesMore);
        QFETCH(int, rows);
        QFETCH(QString, savedMore);
        ResumeRig rig(5);
        rig.settle();
        auto card = rig.card(compact);
        QVERIFY(card->shown());
        // Newest first; a saved line without progress shows a dash.
        QCOMPARE(resumeField(card->lines(), u"project"_s), projects);
        const QVariantMap line = card->lines().first().toMap();
        QCOMPARE(line.value(u"running"_s).toBool(), false);
        QCOMPARE(line.value(u"progressText"_s).toString(), u"\u2013"_s);
        QCOMPARE(card->linesMore(), linesMore);
        QVERIFY(card->subtitle().isEmpty());

        // Expanded: the saved rows with where they stopped, and the next step only in the day.
        card->setExpanded(true);
        QCOMPARE(card->saved().size(), rows);
        QCOMPARE(card->savedMore(), savedMore);
        const QVariantMap first = card->saved().first().toMap();
        QCOMPARE(first.value(u"stoppedAt"_s).toString(), u"Parser steht."_s);
        QCOMPARE(first.value(u"next"_s).toString(), compact ? QString() : u"Tests"_s);
        QCOMPARE(first.value(u"corner"_s).toString(), u"17:10"_s);
        QCOMPARE(card->subtitle(), u"Gesichert Mo., 17:00"_s);
        QCOMPARE(card->lockKind(), u"free"_s);
        // The flag is the placement's own and outlives the card.
        QCOMPARE(rig.card(compact)->expanded(), true);
        QCOMPARE(rig.card(!compact)->expanded(), false);
    }

    void shouldShowAnAgentAtWorkAsARunningLineInsteadOfItsSavedHandoff()
    {
        ResumeRig rig(1);
        const HandoffStore &store = rig.coordinator->store();
        // The first pass prunes by the real clock, which takes files dated by the rig's clock for
        // old ones; it has to be over before they are written.
        QTRY_VERIFY(!rig.coordinator->scanning());
        // The session of the saved hand-off still runs, an hour in; a second run without a
        // folder has gone on for 40 minutes. Both were active a minute ago.
        windowsWrite(store.handoffsFolder() + u"/saved-0.md"_s,
            "---\nproject: /p/project0\nsession_id: s0\ncreated: "
                + rig.workEnd.addSecs(600).toString(Qt::ISODate).toUtf8()
                + "\nprogress: 40\ngoal: Parser fertig\n---\n## Stand\nParser steht.\n");
        const auto writeRun = [&](const QString &id, const QByteArray &text) {
            const QString path = store.runsFolder() + u'/' + id;
            windowsWrite(path, text);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(rig.now.addSecs(-60), QFileDevice::FileModificationTime));
        };
        const QByteArray started = QByteArray::number(rig.now.addSecs(-3600).toSecsSinceEpoch());
        writeRun(u"s0"_s, started + "\n/p/project0\n");
        writeRun(u"anon"_s, QByteArray::number(rig.now.addSecs(-2400).toSecsSinceEpoch()) + "\n\n");
        rig.settle();
        auto card = rig.card(false);
        QVERIFY(card->shown());

        // Runs only, earliest start first: the hand-off's session reports its progress, the run
        // without a folder goes by its agent's name and runs on without a figure.
        const QVariantMap first = card->lines().value(0).toMap();
        const QVariantMap second = card->lines().value(1).toMap();
        QCOMPARE(card->lines().size(), 2);
        QCOMPARE(first.value(u"id"_s).toString(), u"run-s0"_s);
        QCOMPARE(first.value(u"project"_s).toString(), u"project0"_s);
        QCOMPARE(first.value(u"source"_s).toString(), u"Claude Code"_s);
        QCOMPARE(first.value(u"running"_s).toBool(), true);
        QCOMPARE(first.value(u"progress"_s).toInt(), 40);
        QCOMPARE(first.value(u"progressText"_s).toString(), u"40 %"_s);
        QCOMPARE(second.value(u"project"_s).toString(), u"Claude Code"_s);
        QCOMPARE(second.value(u"running"_s).toBool(), true);
        QCOMPARE(second.value(u"progress"_s).toInt(), -1);
        QCOMPARE(second.value(u"progressText"_s).toString(), u"läuft"_s);

        // Expanded: the agents at work with the goal, no saved row and so no subtitle.
        card->setExpanded(true);
        QCOMPARE(resumeField(card->running(), u"goal"_s), (QStringList { u"Parser fertig"_s, QString() }));
        QCOMPARE(resumeField(card->running(), u"project"_s), (QStringList { u"project0"_s, u"Claude Code"_s }));
        // Each as the Feierabend screen's row of it: the goal or project and agent, how far it got,
        // else since when it runs (20:00 in Berlin, 40 minutes in).
        QCOMPARE(resumeField(card->running(), u"headline"_s), (QStringList { u"Parser fertig"_s, u"Claude Code"_s }));
        QCOMPARE(resumeField(card->running(), u"detail"_s), (QStringList { u"ca. 40 %"_s, u"läuft seit 19:20"_s }));
        QCOMPARE(resumeField(card->running(), u"progress"_s), (QStringList { u"40"_s, u"-1"_s }));
        QVERIFY(card->saved().isEmpty());
        QVERIFY(card->subtitle().isEmpty());

        // The session stops: its hand-off is a saved one again, and the other agent runs on.
        writeRun(
            u"s0"_s, started + "\n/p/project0\n" + QByteArray::number(rig.now.addSecs(-60).toSecsSinceEpoch()) + "\n");
        rig.settle();
        card->update();
        QCOMPARE(resumeField(card->running(), u"project"_s), QStringList { u"Claude Code"_s });
        QCOMPARE(resumeField(card->saved(), u"project"_s), QStringList { u"project0"_s });
        QCOMPARE(card->subtitle(), u"Gesichert Mo., 17:00"_s);
    }

    void shouldCloseADoneHandoffAndOfferTheWayBackWhileLocked()
    {
        ResumeRig rig(1);
        rig.settle();
        auto card = rig.card(false);
        const QString saved = rig.coordinator->store().handoffsFolder() + u"/saved-0.md"_s;
        QCOMPARE(resumeField(card->saved(), u"path"_s), QStringList { saved });

        rig.release = FeierabendHandoffs::Release::from(2, std::nullopt);
        card->update();
        QVERIFY(card->locked());
        QCOMPARE(card->lockButton(), rig.texts.L(u"resume.tools.joker"_s));
        card->reopenFeierabend();
        QCOMPARE(rig.reopened, 1);
        // Locked, carrying on is refused and nothing reaches a terminal.
        rig.installAgent();
        card->continueHandoff(saved);
        QTest::qWait(200);
        QVERIFY(!QFile::exists(rig.home.filePath(u"record.done"_s)));

        card->done(saved);
        QVERIFY(card->saved().isEmpty());
        QVERIFY(card->lines().isEmpty());
        QVERIFY(!card->shown());
    }

    void shouldCloseAContinuedHandoffOnlyOnceTheAgentRuns()
    {
        ResumeRig rig(1);
        rig.settle();
        auto card = rig.card(false);
        card->setActive(true);
        const QString saved = rig.coordinator->store().handoffsFolder() + u"/saved-0.md"_s;

        // Without an agent the hand-off stays for another try.
        QSignalSpy closed(rig.coordinator.get(), &HandoffCoordinator::closedChanged);
        card->continueHandoff(saved);
        QTest::qWait(300);
        QVERIFY(closed.isEmpty());
        QCOMPARE(resumeField(card->saved(), u"path"_s), QStringList { saved });

        rig.installAgent();
        card->continueHandoff(saved);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(rig.home.filePath(u"record.done"_s)), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(card->saved().isEmpty(), 20000);
        QCOMPARE(QString::fromUtf8(windowsRead(rig.home.filePath(u"record.folder"_s))), rig.home.path() + u'\n');
    }

    void shouldTakeNoSpaceAndKeepNoTimerWhileNothingWaitsOrItIsHidden()
    {
        ResumeRig rig(0);
        rig.settle();
        auto card = rig.card(true);
        QVERIFY(!card->shown());
        QVERIFY(card->lines().isEmpty());
        QVERIFY(!card->active());

        // Hidden, it follows nothing: a new document shows only once it is shown again.
        windowsWrite(rig.coordinator->store().handoffsFolder() + u"/late.md"_s,
            windowsDocument(u"/p/late"_s, u"l"_s, rig.workEnd.addSecs(60)));
        rig.settle();
        QVERIFY(!card->shown());
        card->setActive(true);
        QVERIFY(card->active());
        QVERIFY(card->shown());
        card->setActive(false);
        QVERIFY(!card->active());
    }
};

} // namespace tst_handoffwindows

int main(int argc, char **argv)
{
    const QString config = QDir::temp().filePath(u"kolvexa-handoff-screen-%1.json"_s.arg(::getpid()));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1920, "height": 1080}]})");
        file.close();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QGuiApplication app(argc, argv);
    tst_handoffwindows::TestHandoffWindows test;
    const int result = QTest::qExec(&test, argc, argv);
    QFile::remove(config);
    return result;
}
#include "tst_handoffwindows.moc"
