/*
 * Drives HandoffFlow tick by tick against a real AppState and HandoffCoordinator, with a set
 * clock, a set idle time and scripts in place of the terminal and the agent. FlowRig records what
 * the flow asks to show: `before` counts the windows before a break, `resumed` collects the start
 * times handed to the resume window. Calling restart() rebuilds coordinator and flow on the same
 * files and settings, which shows what is remembered across a start. The last two tests hand a
 * task to the agent and check that it leaves the open tasks only if the agent was started.
 */
#include "StateFixture.h"
#include "handoffs/HandoffCoordinator.h"
#include "handoffs/HandoffFlow.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace tst_handoffflow {

namespace {

// The execute bit matters for the two scripts, which are started by name through PATH.
void flowWrite(const QString &path, const QByteArray &bytes, bool executable = false)
{
    StateFixture::writeAll(path, bytes);
    if (executable)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The plan of the day: a lunch break from 12:00 to 12:45 and a postponed task.
struct FlowRig
{
    // Five minutes after the lunch break's end at 12:45, so the flow starts at a time when a
    // resume is due.
    StateFixture::Harness harness { u"12:50"_s };
    std::unique_ptr<AppState> state;
    QString home = harness.path(u"home"_s);
    QSettings defaults { harness.path(u"defaults.ini"_s), QSettings::IniFormat };
    QProcessEnvironment environment;
    std::unique_ptr<HandoffCoordinator> coordinator;
    // Seconds since the last input. The idleFor callback answers whether at least the asked number
    // has passed, so 10 stands for a user at the keyboard and 300 for one who is away.
    double idle = 10;
    int before = 0;
    QList<QDateTime> resumed;

    FlowRig()
    {
        StoredState document;
        document.plan.items
            = { DayFixture::block(harness.day, u"lunch"_s, u"12:00", 45, ItemStatus::Open, true, Category::Pause) };
        OpenTask task = StateFixture::quickTask(u"report"_s, 30);
        task.postponeCount = 4;
        document.openTasks = { task };
        // Committed as it is: a replan would take the calendar's break out of the plan.
        state = harness.make();
        // Built on the snapshot so that fields the test does not set keep the values the state was
        // made with.
        StoredState doc = state->snapshot();
        doc.plan.day = harness.day.key();
        doc.plan.items = document.plan.items;
        doc.openTasks = document.openTasks;
        doc.settings.onboardingDone = true;
        state->commit(doc, true);
        // A terminal that runs its command at once, and a recording agent.
        flowWrite(home + u"/bin/fake-terminal"_s, "#!/bin/sh\nshift\nexec \"$@\"\n", true);
        flowWrite(home + u"/bin/claude"_s, "#!/bin/sh\nprintf '%s' \"$1\" > \"$HOME/agent-prompt\"\n", true);
        environment.insert(u"PATH"_s, home + u"/bin:/usr/bin:/bin"_s);
        environment.insert(u"HOME"_s, home);
        environment.insert(u"TERMINAL"_s, u"fake-terminal"_s);
        // Called for the coordinator alone: the flow it returns is destroyed at once, and the
        // tests make their own.
        restart();
    }

    // A new coordinator and flow on the same files and defaults, as after a restart.
    std::unique_ptr<HandoffFlow> restart()
    {
        HandoffCoordinator::Options options;
        options.home = home;
        options.defaults = &defaults;
        options.now = [this] { return harness.clock.now(); };
        options.calendar = [this] { return harness.day.calendar(); };
        options.environment = environment;
        options.terminalWait = std::chrono::milliseconds(5000);
        // The old coordinator is gone before the new one reads the files, as with a real restart.
        // A flow gets a plain pointer to its coordinator, so one made earlier must not be ticked
        // after this.
        coordinator.reset();
        coordinator = std::make_unique<HandoffCoordinator>(std::move(options));
        HandoffFlow::Options flow;
        flow.state = state.get();
        flow.coordinator = coordinator.get();
        flow.defaults = &defaults;
        // Both clocks are the harness clock, so setting it moves them together.
        flow.now = [this] { return harness.clock.now(); };
        flow.wallClock = [this] { return harness.clock.now(); };
        flow.calendar = [this] { return harness.day.calendar(); };
        flow.idleFor = [this](double seconds) { return idle >= seconds; };
        flow.showBefore = [this] { ++before; };
        flow.showResume = [this](const QDateTime &since) { resumed.append(since); };
        return std::make_unique<HandoffFlow>(std::move(flow));
    }

    // A pass after the coordinator has read the folder as it is now.
    void pass(HandoffFlow &flow)
    {
        // A pass already under way may have missed the test's last change. The second tick and
        // wait cover that, and the third tick acts on what was read.
        flow.tick();
        QTRY_VERIFY(!coordinator->scanning() && !coordinator->scanningRuns());
        flow.tick();
        QTRY_VERIFY(!coordinator->scanning() && !coordinator->scanningRuns());
        flow.tick();
    }
};

// No progress and no goal: the document is found by its creation time.
QByteArray flowDocument(const QDateTime &created)
{
    return "---\nproject: /home/u/app\nsession_id: s1\ncreated: " + created.toString(Qt::ISODate).toUtf8()
        + "\n---\n## Stand\nHalb fertig.\n";
}

} // namespace

class TestHandoffFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldOpenTheResumeWindowOncePerBreak()
    {
        FlowRig rig;
        auto flow = rig.restart();
        // Written 9 minutes before the break: it counts.
        flowWrite(rig.coordinator->store().handoffsFolder() + u"/a.md"_s, flowDocument(rig.harness.day.at(u"11:51")));

        // Away from the keyboard: nothing yet.
        rig.idle = 300;
        rig.pass(*flow);
        QCOMPARE(rig.resumed.size(), 0);
        rig.idle = 10;
        rig.pass(*flow);
        // The window gets the start of the break less ten minutes, 12:00 - 10 = 11:50, which is
        // why the document of 11:51 counts.
        QCOMPARE(rig.resumed, QList<QDateTime> { rig.harness.day.at(u"11:50") });
        rig.pass(*flow);
        QCOMPARE(rig.resumed.size(), 1);

        // Not again after a restart.
        flow = rig.restart();
        rig.pass(*flow);
        QCOMPARE(rig.resumed.size(), 1);
        // The stored key is what keeps a new flow from opening the window again.
        QVERIFY(rig.defaults.contains(QLatin1StringView(HandoffFlow::shownKey)));

        // 31 minutes after its end a break is no longer offered.
        rig.defaults.remove(QLatin1StringView(HandoffFlow::shownKey));
        rig.harness.clock.set(rig.harness.day.at(u"13:16"));
        flow = rig.restart();
        rig.pass(*flow);
        QCOMPARE(rig.resumed.size(), 1);
    }

    void shouldOpenTheBeforeWindowOncePerMarker()
    {
        FlowRig rig;
        rig.harness.clock.set(rig.harness.day.at(u"11:55"));
        auto flow = rig.restart();
        PlanItem lunch = rig.state->plan().items.first();
        rig.coordinator->sync(lunch, rig.harness.clock.now());
        rig.pass(*flow);
        // A marker alone opens nothing; a session must have been asked for it.
        QCOMPARE(rig.before, 0);

        const QString id = rig.coordinator->marker()->id;
        flowWrite(rig.coordinator->store().stateFolder() + u"/s1."_s + id + u".asked"_s, "/home/u/app\n/t.md\n");
        rig.pass(*flow);
        QCOMPARE(rig.before, 1);
        rig.pass(*flow);
        flow = rig.restart();
        rig.pass(*flow);
        QCOMPARE(rig.before, 1);

        // A new marker for the moved break asks again.
        lunch.start = lunch.start.addSecs(60);
        rig.coordinator->sync(lunch, rig.harness.clock.now());
        // The question file carries the new marker's id, since one for the old id would not count
        // for the moved break.
        flowWrite(rig.coordinator->store().stateFolder() + u"/s1."_s + rig.coordinator->marker()->id + u".asked"_s,
            "/home/u/app\n/t.md\n");
        rig.pass(*flow);
        QCOMPARE(rig.before, 2);
    }

    void shouldResolveATaskOnlyOnceTheAgentRuns()
    {
        FlowRig rig;
        auto flow = rig.restart();
        PlanItem item;
        item.id = u"report"_s;
        item.title = u"Bericht"_s;
        item.duration = 1800;
        item.postponeCount = 4;
        std::optional<bool> first;
        std::optional<bool> second;
        flow->handToAgent(item, [&](bool opened) { first = opened; });
        flow->handToAgent(item, [&](bool opened) { second = opened; });
        // Compared without waiting: while the first hand-over is under way, a second is refused at
        // once.
        QCOMPARE(second, false);
        QTRY_VERIFY_WITH_TIMEOUT(first.has_value(), 10000);
        QVERIFY(*first);
        QTRY_VERIFY(QFile::exists(rig.home + u"/agent-prompt"_s));
        QVERIFY(std::none_of(rig.state->openTasks().cbegin(), rig.state->openTasks().cend(),
            [](const OpenTask &task) { return task.id == u"report"_s; }));
        const QString prompt = QString::fromUtf8(StateFixture::readAll(rig.home + u"/agent-prompt"_s));
        QVERIFY(prompt.startsWith(u"Erledige diese Aufgabe: "_s));
        // The German opening is 24 characters long with its blank, so the rest of the prompt is
        // the path of the task file.
        QVERIFY(StateFixture::readAll(prompt.mid(24)).contains("- Bisher 4× verschoben\n"));
    }

    void shouldKeepTheTaskWhenNoAgentIsThere()
    {
        FlowRig rig;
        QVERIFY(QFile::remove(rig.home + u"/bin/claude"_s));
        auto flow = rig.restart();
        PlanItem item;
        item.id = u"report"_s;
        item.title = u"Bericht"_s;
        std::optional<bool> opened;
        flow->handToAgent(item, [&](bool result) { opened = result; });
        // No wait here either: without an agent the refusal comes before handToAgent returns, and
        // no folder is made for a task file.
        QCOMPARE(opened, false);
        QVERIFY(std::any_of(rig.state->openTasks().cbegin(), rig.state->openTasks().cend(),
            [](const OpenTask &task) { return task.id == u"report"_s; }));
        QVERIFY(!QFileInfo::exists(rig.coordinator->store().handoffsFolder()));
    }
};

} // namespace tst_handoffflow

QTEST_GUILESS_MAIN(tst_handoffflow::TestHandoffFlow)
#include "tst_handoffflow.moc"
