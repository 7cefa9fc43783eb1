/*
 * Assembles a TransitionEngine with all it depends on, and gives tests the means to steer it and
 * read the outcome. EngineSetup carries what a test wants to differ; the EngineRig constructor
 * turns it into state, defaults, overlay controller and blocker, and builds the engine last from
 * pointers to them. A test then usually sets a plan, moves time with at(), and looks at the fake
 * host, the journal or the state file.
 */
#pragma once

// The transition engine on real parts where they are files (the state, the user defaults, the
// journal) and on fakes where they are the desktop (window system, overlay windows), with a
// clock the test moves: Monday, 2 March 2026 in Berlin, work until 17:00.

#include "../StateFixture.h"
#include "FakeWindowSystem.h"
#include "llm/LLMClient.h"
#include "transitions/AppBlocker.h"
#include "transitions/FeierabendStatus.h"
#include "transitions/OverlayController.h"
#include "transitions/OverlayHost.h"
#include "transitions/TransitionEngine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <memory>

// Keeps the screen it is given instead of drawing it. Tests inspect that screen and call `escape`
// themselves in place of a key press.
class FakeOverlayHost : public OverlayHost
{
public:
    void show(const ScreenContent &shown, OverlayClock *shownClock, const std::function<void()> &shownEscape) override
    {
        screen = shown;
        clock = shownClock;
        escape = shownEscape;
        // Counts every call and is not reset by clear(), so drawing the same screen again shows up
        // as one more.
        ++shows;
    }
    void clear() override
    {
        screen.reset();
        clock = nullptr;
        escape = {};
    }

    // Null when nothing is shown and also when the screen is of another type. The pointer leads
    // into `screen`, so it must not be kept past the next show() or clear().
    template<typename T> T *as() { return screen ? std::get_if<T>(&*screen) : nullptr; }

    std::optional<ScreenContent> screen;
    OverlayClock *clock = nullptr;
    // Empty after clear(); calling it then throws std::bad_function_call.
    std::function<void()> escape;
    int shows = 0;
};

inline const QString blockedApp = QStringLiteral("org.example.Blocked");

struct EngineSetup
{
    std::optional<QString> journalPath; // none: a file in the rig's folder
    // Written under the engine's memory key before the engine is built, so it looks like a value
    // left by an earlier run.
    std::optional<QVariant> storedMemory;
    // If false, the engine is built but the test has to call start() itself.
    bool start = true;
    // Where the screens are drawn; none: the rig's fake host.
    OverlayHost *host = nullptr;
    // The engine's tick tells it that the user is at the computer.
    std::function<void()> userShowedUp;
    std::function<bool()> sidebarVisible;
    std::function<QStringList()> installedTools;
    std::shared_ptr<LLMClient> llm;
    std::chrono::milliseconds whyTimeout = TransitionEngine::whyTimeout;
};

class EngineRig
{
public:
    using Setup = EngineSetup;

    explicit EngineRig(Setup setup = {})
        : harness(QStringLiteral("12:00"))
    {
        StoredState document;
        document.settings.onboardingDone = true;
        // Working hours are in minutes after midnight: 9 * 60 = 540 is 09:00, and 17 * 60 = 1020
        // is 17:00.
        document.settings.workStart = 9 * 60;
        document.settings.workEnd = 17 * 60;
        document.settings.jokersPerDay = 2;
        document.settings.jokerMinutes = 15;
        document.settings.blockedBundleIDs = { blockedApp };
        document.settings.lockCodingTools = false;
        state = harness.settled(document);

        defaults = std::make_unique<QSettings>(harness.path(QStringLiteral("defaults.ini")), QSettings::IniFormat);
        if (setup.storedMemory)
            defaults->setValue(QLatin1StringView(TransitionEngine::memoryKey), *setup.storedMemory);
        // One blocked and one ordinary application run from the start, so a test can tell hiding
        // the right one from hiding everything.
        windows.running = { blockedApp, QStringLiteral("org.example.Other") };
        // A host passed in the setup is only referred to, so it must outlive the rig. The `false`
        // leaves drawing switched on.
        overlay = std::make_unique<OverlayController>(setup.host ? *setup.host : host, false);
        AppBlocker::Options blockerOptions;
        blockerOptions.settings = defaults.get();
        blockerOptions.clock = &harness.clock;
        blocker = std::make_unique<AppBlocker>(windows, blockerOptions);

        journalPath = setup.journalPath.value_or(harness.path(QStringLiteral("journal/transition-journal.jsonl")));
        TransitionEngine::Options options;
        options.state = state.get();
        options.clock = &harness.clock;
        options.overlay = overlay.get();
        options.blocker = blocker.get();
        options.windowSystem = &windows;
        options.defaults = defaults.get();
        options.status = &status;
        options.journalPath = journalPath;
        options.hooks.userShowedUp = setup.userShowedUp;
        options.hooks.sidebarVisible = setup.sidebarVisible;
        options.hooks.installedTools = setup.installedTools;
        options.llm = setup.llm;
        options.whyTimeout = setup.whyTimeout;
        engine = std::make_unique<TransitionEngine>(std::move(options));
        // Starting comes after all the wiring, since the engine works on the parts handed over
        // above.
        if (setup.start)
            engine->start();
    }

    // Sets the clock, then ticks exactly once: at("16:59", 30) jumps to 16:59:30, and the time
    // skipped gets no ticks of its own. A test that depends on a moment in between must stop there
    // too.
    void at(const QString &clockTime, int seconds = 0)
    {
        harness.clock.set(harness.day.at(clockTime).addSecs(seconds));
        engine->tick();
    }

    // A block of today from a clock time, `minutes` long.
    PlanItem block(const QString &id, Category category, const QString &clockTime, int minutes) const
    {
        PlanItem item;
        item.id = id;
        item.title = id;
        item.category = category;
        item.start = harness.day.at(clockTime);
        // Durations are in seconds: 25 minutes become 1500.
        item.duration = minutes * 60.0;
        return item;
    }

    void plan(const QList<PlanItem> &items)
    {
        // Changes a copy and sets it back, so only the items are replaced and the rest of the plan
        // stays.
        DayPlan plan = state->plan();
        plan.items = items;
        state->setPlan(plan);
    }

    QStringList journalLines() const
    {
        // Skipping empty parts drops the piece after the final newline, so the list has one entry
        // per written line.
        return QString::fromUtf8(StateFixture::readAll(journalPath)).split(u'\n', Qt::SkipEmptyParts);
    }

    // Today's joker count as the state file on disk holds it.
    int jokersOnDisk() const
    {
        const QJsonObject stored = QJsonDocument::fromJson(StateFixture::readAll(harness.statePath())).object();
        // A missing object or key reads as 0, so 0 may also mean that nothing has been stored for
        // today.
        return stored.value(u"history").toObject().value(harness.day.key()).toObject().value(u"jokersUsed").toInt();
    }

    std::optional<OverlayRequest::Kind> presentedKind() const
    {
        return engine->presented() ? std::optional(engine->presented()->kind) : std::nullopt;
    }

    // Members are destroyed from the bottom up. The engine has to stay last and the harness first,
    // because the engine, blocker and overlay hold pointers or references to members above them.
    StateFixture::Harness harness;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QSettings> defaults;
    FakeWindowSystem windows;
    FakeOverlayHost host;
    std::unique_ptr<OverlayController> overlay;
    std::unique_ptr<AppBlocker> blocker;
    FeierabendStatus status { nullptr };
    QString journalPath;
    std::unique_ptr<TransitionEngine> engine;
};
