/*
 * Drives the onboarding model without any QML, over a real state object, store and window model.
 * Each test calls start() to build those objects and open() to wire a model to them, and some let
 * answer() play a user's entries up to the last step. They then read the model's own properties
 * or, once it has finished or been dropped, the state, the file and the pane. The model gets raw
 * pointers to the fixture's members, so start() has to run first and the model has to go before
 * cleanup().
 */
#include "ApplicationDirectory.h"
#include "SimulatedClock.h"
#include "kit/Texts.h"
#include "launch/StateOptions.h"
#include "launch/TestSwitches.h"
#include "onboarding/OnboardingModel.h"
#include "shell/MainWindowModel.h"
#include "state/AppState.h"
#include "storage/JSONStore.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_onboardingmodel {

namespace {

// Applications by stored identifier, with their names.
class Applications : public ApplicationDirectory
{
public:
    QHash<QString, QString> names;
    bool ready = true;

    std::optional<InstalledApplication> find(const QString &appId, const QString &) const override
    {
        // While the index is unread even a known identifier gives nullopt, so find() alone can't
        // tell "not read yet" from "not installed".
        if (!ready || !names.contains(appId))
            return std::nullopt;
        return InstalledApplication { appId, names.value(appId), {} };
    }
    QString idForWindowClass(const QString &, const QString &) const override { return {}; }
    QString idForExecutable(const QString &) const override { return {}; }
    bool isReady() const override { return ready; }
    // The flag is set before the signal goes out, as a listener that looks an application up in
    // its handler would otherwise still get nullopt.
    void becomeReady()
    {
        ready = true;
        Q_EMIT changed();
    }
};

// A file that can't be opened gives an empty array, just as an empty file does.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The wizard's model over a real state object whose file lives in a temporary folder.
class TestOnboardingModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // A fixed zone keeps the times of day the same on whatever machine the tests run.
    Calendar m_calendar { QTimeZone("Europe/Berlin") };
    std::unique_ptr<SimulatedClock> m_clock;
    std::unique_ptr<JSONStore> m_store;
    // Declared after the clock and the store it is built on, so it is destroyed before them.
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<Texts> m_texts;
    std::unique_ptr<QSettings> m_defaults;
    std::unique_ptr<MainWindowModel> m_window;
    std::unique_ptr<Applications> m_apps;

    // A fresh state file, written once, as a first start leaves it.
    void start(const QStringList &arguments = {})
    {
        // A Monday at 09:00 (9 * 60 = 540 minutes), so the lunch window from 12:00 to 14:00 still
        // lies ahead.
        m_clock = std::make_unique<SimulatedClock>(m_calendar.instant(QDate(2026, 3, 2), 9 * 60));
        m_store = std::make_unique<JSONStore>(m_dir.filePath(u"state.json"_s));
        m_texts = std::make_unique<Texts>(QLocale(u"de_DE"_s));
        m_texts->setLanguage(u"de"_s);
        m_state = std::make_unique<AppState>(m_store.get(), *m_clock, m_calendar,
            StateOptions::forSwitches(TestSwitches::fromArguments(arguments)), CoreTexts::germanDefault, UiTexts {});
        // Puts a file on disk and leaves no save waiting, which gives the tests a known starting
        // point for savePending() and for the file's bytes.
        m_state->saveNow();
        m_defaults = std::make_unique<QSettings>(m_dir.filePath(u"defaults.ini"_s), QSettings::IniFormat);
        m_window = std::make_unique<MainWindowModel>(m_defaults.get(), true);
        // The window starts on the wizard's pane, so leaving it shows up as a paneChanged signal.
        m_window->setPane(DayView::Destination::Onboarding);
        m_apps = std::make_unique<Applications>();
        m_apps->names.insert(u"dev.zed.Zed"_s, u"Zed"_s);
    }

    // begin() comes last, after all the setters. With no opening step the model starts at welcome,
    // which answer() counts on.
    std::unique_ptr<OnboardingModel> open(const QString &openingStep = {})
    {
        auto model = std::make_unique<OnboardingModel>();
        model->setState(m_state.get());
        model->setTexts(m_texts.get());
        model->setApplications(m_apps.get());
        model->setWindowModel(m_window.get());
        model->setOpeningStep(openingStep);
        model->begin();
        return model;
    }

    // The answers of a new user who starts at seven, works Monday to Thursday and wants lunch and
    // a walk, a Spanish goal and Zed blocked.
    static void answer(OnboardingModel &model)
    {
        // Counted from welcome, the three moves lead to times, routines and goal.
        model.move(1);
        // Minutes after midnight: 7 * 60 = 420.
        model.setWakeDefault(420);
        // Days count from Sunday as 1, so 2 to 5 are Monday to Thursday.
        model.setWorkdays({ 2, 3, 4, 5 });
        model.move(1);
        // Lunch is chosen from the start, so toggling it here would drop it; only the walk needs a
        // click.
        model.toggleRoutine(u"walk"_s);
        model.move(1);
        // The blanks around the title and after the comma below are deliberate: the stored goal is
        // expected without them.
        model.setGoalTitle(u" Spanisch lernen "_s);
        model.setGoalPatterns(u"spanisch, vokabeln"_s);
        // Four steps lead from goal over apps, permissions and ai to done. A fifth call would
        // finish the wizard.
        for (int i = 0; i < 4; ++i)
            model.proceed();
    }

private Q_SLOTS:
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup()
    {
        // The state goes before its file is removed, so nothing it might still write can reach the
        // next test's first start.
        m_state.reset();
        QFile::remove(m_dir.filePath(u"state.json"_s));
    }

    void shouldFrameEachStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QString>("mainKey");
        QTest::newRow("welcome") << u"welcome"_s << false << false << u"onboarding.start"_s;
        QTest::newRow("times") << u"times"_s << true << false << u"onboarding.next"_s;
        QTest::newRow("goal") << u"goal"_s << true << true << u"onboarding.next"_s;
        QTest::newRow("apps") << u"apps"_s << true << false << u"onboarding.next"_s;
        QTest::newRow("ai") << u"ai"_s << true << true << u"onboarding.next"_s;
        QTest::newRow("done") << u"done"_s << true << false << u"onboarding.finish"_s;
        // An unknown name must fall back to the first step, with that step's buttons.
        QTest::newRow("not a step opens welcome") << u"yes"_s << false << false << u"onboarding.start"_s;
    }
    void shouldFrameEachStep()
    {
        QFETCH(QString, step);
        QFETCH(bool, back);
        QFETCH(bool, skip);
        QFETCH(QString, mainKey);
        start();
        const auto model = open(step);
        QCOMPARE(model->step(), step == u"yes"_s ? u"welcome"_s : step);
        QCOMPARE(model->backShown(), back);
        QCOMPARE(model->skipShown(), skip);
        QCOMPARE(model->mainTitle(), m_texts->LO(mainKey));
        // The comparison above would also hold if both sides were the bare key, so this catches a
        // missing text.
        QVERIFY(!model->mainTitle().startsWith(u"onboarding."_s));
        // The index counts from zero, so the first of the eight steps reads as 1.
        QCOMPARE(model->eyebrow(),
            m_texts->LO(u"onboarding.eyebrow"_s,
                { model->stepIndex() + 1, 8, m_texts->LO(u"onboarding."_s + model->step() + u".name"_s) }));
    }

    void shouldOfferInstalledSuggestionsOnceTheIndexIsRead()
    {
        start();
        // Has to happen before open(), or the model would find Zed at once.
        m_apps->ready = false;
        const auto model = open();
        QCOMPARE(model->apps()->count(), 0);
        // The signal alone must fill the list; the model is not opened again.
        m_apps->becomeReady();
        QCOMPARE(model->apps()->keys(), QStringList { u"dev.zed.Zed"_s });
        QCOMPARE(model->apps()->value(u"dev.zed.Zed"_s, u"name"_s).toString(), u"Zed"_s);
        // A suggestion arrives chosen, which is why answer() leaves the apps step alone and Zed
        // still ends up blocked.
        QVERIFY(model->apps()->value(u"dev.zed.Zed"_s, u"chosen"_s).toBool());
        QCOMPARE(model->routines()->value(u"lunch"_s, u"line"_s).toString(), u"45 Min. · täglich · 12:00–14:00"_s);
    }

    void shouldWriteTheAnswersInOrderAndMoveOnToTheCheckIn()
    {
        start();
        const auto model = open();
        answer(*model);
        const QDateTime deadline = m_state->now().addDays(90);
        model->setGoalDeadline(deadline);
        QCOMPARE(model->step(), u"done"_s);
        QStringList order;
        // Makes a slot that notes its signal's name. The slots are connected only after answer(),
        // so the list holds what finishing emits. As the whole list is compared, a signal sent
        // twice fails too, and the pane has to change last, once the state is complete.
        const auto note = [&order](const QString &name) { return [&order, name] { order.append(name); }; };
        connect(m_state.get(), &AppState::routinesChanged, this, note(u"routines"_s));
        connect(m_state.get(), &AppState::goalsChanged, this, note(u"goals"_s));
        connect(m_state.get(), &AppState::settingsChanged, this, note(u"settings"_s));
        connect(m_window.get(), &MainWindowModel::paneChanged, this, note(u"pane"_s));
        // when
        model->proceed();
        // then
        QCOMPARE(order, (QStringList { u"routines"_s, u"goals"_s, u"settings"_s, u"pane"_s }));
        QCOMPARE(m_window->pane(), DayView::Destination::CheckIn);
        QVERIFY(!m_state->needsOnboarding());
        // Finishing leaves the write to a later save.
        QVERIFY(m_state->savePending());
        const DaySettings &settings = m_state->settings();
        QCOMPARE(settings.wakeDefault, 420);
        QCOMPARE(settings.workdays, (QSet<int> { 2, 3, 4, 5 }));
        QCOMPARE(settings.blockedBundleIDs, QStringList { u"dev.zed.Zed"_s });
        QVERIFY(settings.onboardingDone);
        QStringList routineIDs;
        for (const Routine &routine : m_state->routines())
            routineIDs.append(routine.id);
        QCOMPARE(routineIDs, (QStringList { u"lunch"_s, u"walk"_s }));
        QCOMPARE(m_state->goals().size(), 1);
        const Goal goal = m_state->goals().first();
        QCOMPARE(goal.title, u"Spanisch lernen"_s);
        QCOMPARE(goal.patterns, (QStringList { u"spanisch"_s, u"vokabeln"_s }));
        QCOMPARE(goal.deadline, std::optional(deadline));
        // The identifier has to be upper case as well as a valid UUID; fromString() gives a null
        // one for malformed text.
        QCOMPARE(goal.id, goal.id.toUpper());
        QVERIFY(!QUuid::fromString(goal.id).isNull());
        bool lunchPlanned = false;
        // The new routine has to be in the plan straight after finishing, under its German title.
        for (const PlanItem &item : m_state->plan().items)
            lunchPlanned = lunchPlanned || item.title == u"Mittagessen"_s;
        QVERIFY(lunchPlanned);
        // and a re-run that chooses the same templates adds none twice
        m_window->setPane(DayView::Destination::Onboarding);
        const auto again = open(u"done"_s);
        // The recap counts only routines still to be added, and both templates are in the state
        // already, so it reads 0.
        QCOMPARE(again->recap()->value(u"repeat"_s, u"text"_s).toString(),
            m_texts->LO(u"onboarding.done.routines"_s, { 0 }));
        // This run has no goal title, so the number of goals stays at one.
        again->finish();
        QCOMPARE(m_state->routines().size(), 2);
        QCOMPARE(m_state->goals().size(), 1);
    }

    void shouldChangeNothingWhenLeftWithoutFinishing()
    {
        start();
        const QByteArray written = readAll(m_store->path());
        const StoredState before = m_state->snapshot();
        auto model = open();
        answer(*model);
        // Dropping the model on its last step stands for leaving the wizard; its answers must go
        // with it.
        model.reset();
        QCOMPARE(m_state->snapshot(), before);
        QVERIFY(!m_state->savePending());
        QCOMPARE(readAll(m_store->path()), written);
        QVERIFY(m_state->needsOnboarding());
    }

    void shouldKeepOnboardingForcedInADryRunAfterFinishing()
    {
        // The switches reach the state only; the model gets its step through open() below.
        start({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaShowOnboarding"_s, u"apps"_s });
        const auto model = open(u"apps"_s);
        QCOMPARE(model->step(), u"apps"_s);
        model->finish();
        // The finish is recorded, yet the switch keeps needsOnboarding() true.
        QVERIFY(m_state->settings().onboardingDone);
        QVERIFY(m_state->needsOnboarding());
    }
};

} // namespace tst_onboardingmodel

// The Q_OBJECT class is defined in a source file, so its moc output has to be included below it.
QTEST_MAIN(tst_onboardingmodel::TestOnboardingModel)
#include "tst_onboardingmodel.moc"
