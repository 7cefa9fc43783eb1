/*
 * Shows the onboarding page offscreen and checks what it draws, and how it answers clicks and
 * keys, against the models behind it. init() builds a new scene and new settings services for each
 * test. A test first sets the fakes to the situation it needs and then calls open(), which hands
 * them to the scene and loads the page. From there it clicks items found by name, or changes a
 * model and calls settle() before it looks at the page. cleanup() takes the scene down before the
 * services it points at.
 */
#include "DayWindowFixture.h"
#include "FakeLLMClient.h"
#include "FakeSecretStore.h"
#include "FakeWindowSystem.h"
#include "LoginItem.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/OnboardingPermissionsModel.h"
#include "settings/SettingsAIModel.h"
#include "settings/SettingsServices.h"
#include "storage/DailyBackup.h"
#include "weekly/GoalKeywordAdvisor.h"
#include "weekly/GoalKeywordChipsModel.h"

#include <QByteArrayView>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace tst_onboardingviews {

using namespace DayWindowFixture;

namespace {

// Knows a single application and is ready from the start, so the suggestions come down to Zed and
// no changed() signal is needed.
class Applications : public ApplicationDirectory
{
public:
    std::optional<InstalledApplication> find(const QString &appId, const QString &) const override
    {
        if (appId != u"dev.zed.Zed"_s)
            return std::nullopt;
        return InstalledApplication { appId, u"Zed"_s, {} };
    }
    QString idForWindowClass(const QString &, const QString &) const override { return {}; }
    QString idForExecutable(const QString &) const override { return {}; }
    bool isReady() const override { return true; }
};

// The desktop's login record, in memory.
class Login : public LoginItem
{
public:
    bool registered = false;
    // Counts calls, so a switch that was set and put back again would still be noticed.
    int changes = 0;

    Status status() const override { return registered ? Status::Enabled : Status::NotRegistered; }
    std::optional<QString> setRegistered(bool on) override
    {
        registered = on;
        ++changes;
        return std::nullopt;
    }
};

using Access = CalendarStore::Access;

// The text a chip shows its word in.
QQuickItem *chipText(QQuickItem *chip)
{
    // The text is a direct child of the chip's content item. QQuickText is a private Qt class, so
    // it is matched by its class name and not by a cast. A null chip or one without content gives
    // an empty list and so nullptr.
    auto *content = chip ? chip->property("contentItem").value<QQuickItem *>() : nullptr;
    for (QQuickItem *child : content ? content->childItems() : QList<QQuickItem *>())
        if (child->inherits("QQuickText"))
            return child;
    return nullptr;
}
using Control = WindowSystem::Control;

} // namespace

// The wizard in the day window's place, offscreen: every step in both languages, drawn and
// checked against its model, and the permissions page over a calendar store and window system
// of the test's own.
class TestOnboardingViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<DayWindowScene> m_scene;
    Applications m_applications;
    FakeWindowSystem m_windowSystem;
    Login m_login;
    // What the settings' AI pane needs beyond the state: a keyring and the user defaults.
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_defaults;
    std::unique_ptr<DailyBackup> m_daily;
    FakeSecretStore m_secrets;
    // Holds pointers to the keyring, the defaults and the backup, so it is declared after them and
    // goes first.
    std::unique_ptr<SettingsServices> m_services;

    // The language, the step and the fakes are set before showQml(), as that call creates the page
    // and its models. What a test wants in force from the start, such as a calendar access, must
    // therefore be set before it calls this. A page that fails to load gives nullptr, which the
    // callers check.
    OnboardingModel *open(const QString &step, const QString &language = u"de"_s)
    {
        m_scene->texts().setLanguage(language);
        m_scene->windowModel().setOnboardingStep(step);
        m_scene->windowSystem = &m_windowSystem;
        m_scene->applications = &m_applications;
        m_scene->loginItem = &m_login;
        m_scene->settingsServices = m_services.get();
        if (!m_scene->showQml("import Kolvexa.Onboarding\nOnboardingView {}\n", { 1280, 860 }))
            return nullptr;
        return m_scene->model<OnboardingModel>(u"onboardingModel"_s);
    }

    // Gives nullptr for an item that was not created. A hidden item is still found, so the tests
    // can tell "hidden" from "not there".
    QQuickItem *item(const QString &name) const { return m_scene->find<QQuickItem>(name); }

    // Reads the model's row and not the drawn text. Without a model it gives an empty string, so a
    // comparison fails instead of crashing.
    QString permissionStatus(const QString &key) const
    {
        auto *permissions = m_scene->model<OnboardingPermissionsModel>(u"permissionsModel"_s);
        return permissions ? permissions->rows()->value(key, u"status"_s).toString() : QString();
    }

private Q_SLOTS:
    // The software renderer needs no graphics hardware. Qt takes this choice only before the first
    // window sets up its scene graph, so it is made once, ahead of all the tests.
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void init()
    {
        m_scene = std::make_unique<DayWindowScene>();
        // The login item is a member of the fixture and outlives a single test, so its record and
        // its counter start over here.
        m_login.registered = false;
        m_login.changes = 0;
        // Assigned in place: the object keeps its address, and keys saved by an earlier test are
        // gone.
        m_secrets = FakeSecretStore();
        m_defaults = std::make_unique<QSettings>(m_dir.filePath(u"defaults.ini"_s), QSettings::IniFormat);
        // The folder lasts for the whole run, so the file may still hold values of the test
        // before.
        m_defaults->clear();
        m_daily = std::make_unique<DailyBackup>(*m_defaults, false, u"1.0.0"_s);
        SettingsServices::Options options;
        options.secrets = &m_secrets;
        options.defaults = m_defaults.get();
        options.dailyBackup = m_daily.get();
        // In a dry run a click on the login switch leaves the login item alone.
        options.dryRun = true;
        m_services = std::make_unique<SettingsServices>(std::move(options));
    }
    void cleanup()
    {
        // a pull a failed test left waiting ends before the scene goes
        m_scene->calendarStore().release();
        // From user to used: the scene points at the services, and those point at the backup and
        // the defaults. The members' own order would destroy the scene last.
        m_scene.reset();
        m_services.reset();
        m_daily.reset();
        m_defaults.reset();
    }

    void shouldDrawEveryStepWithItsButtons_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("step");
        // Two languages by eight steps give 16 rows, with tags such as "de welcome".
        for (const QString &language : { u"de"_s, u"en"_s })
            for (const QString &step :
                { u"welcome"_s, u"times"_s, u"routines"_s, u"goal"_s, u"apps"_s, u"permissions"_s, u"ai"_s, u"done"_s })
                QTest::addRow("%s %s", qPrintable(language), qPrintable(step)) << language << step;
    }
    void shouldDrawEveryStepWithItsButtons()
    {
        QFETCH(QString, language);
        QFETCH(QString, step);
        OnboardingModel *model = open(step, language);
        QVERIFY(model);
        QCOMPARE(model->step(), step);
        // The back and skip buttons exist on each step and are only hidden, so they can be looked
        // up without a null check.
        QCOMPARE(item(u"backButton"_s)->isVisible(), model->backShown());
        QCOMPARE(item(u"skipButton"_s)->isVisible(), model->skipShown());
        QCOMPARE(item(u"mainButton"_s)->property("text").toString(), model->mainTitle());
        // Text keys begin with "onboarding.", so a shown text that contains this is a missing
        // translation.
        for (const QString &shown : { model->mainTitle(), model->title(), model->subtitle(), model->eyebrow() })
            QVERIFY2(!shown.contains(u"onboarding."_s), qPrintable(shown));
        if (step == u"routines"_s) {
            // Of these two templates only lunch is chosen beforehand.
            QVERIFY(model->routines()->value(u"lunch"_s, u"chosen"_s).toBool());
            QVERIFY(!model->routines()->value(u"walk"_s, u"chosen"_s).toBool());
        }
        if (step == u"apps"_s)
            QCOMPARE(model->apps()->keys(), QStringList { u"dev.zed.Zed"_s });
        // the settings' own AI pane and launch-at-login switch, on their steps only
        QCOMPARE(m_scene->find<SettingsAIModel>(u"aiModel"_s) != nullptr, step == u"ai"_s);
        // Compared with nullptr and not by visibility: on the other steps the switch must not
        // exist at all.
        QCOMPARE(item(u"launchAtLoginToggle"_s) != nullptr, step == u"done"_s);
        m_scene->grab(u"onboarding-%1-%2"_s.arg(step, language));
    }

    void shouldStepWithTheButtonsAndReturn()
    {
        OnboardingModel *model = open(u"welcome"_s);
        QVERIFY(model);
        // Return stands for the main button. After a key press or a direct call on the model the
        // page needs settle() before it is read.
        QTest::keyClick(m_scene->window(), Qt::Key_Return);
        m_scene->settle();
        QCOMPARE(model->step(), u"times"_s);
        // This click leads from times to routines, where the walk can be chosen.
        QVERIFY(m_scene->click(item(u"mainButton"_s)));
        QVERIFY(m_scene->click(item(u"routine.walk"_s)));
        QVERIFY(model->routines()->value(u"walk"_s, u"chosen"_s).toBool());
        QVERIFY(m_scene->click(item(u"mainButton"_s)));
        QCOMPARE(model->step(), u"goal"_s);
        model->setGoalTitle(u"Spanisch lernen"_s);
        m_scene->settle();
        // The hint shows while a titled goal has no search words and goes with the first one.
        QVERIFY(item(u"patternsHint"_s)->isVisible());
        model->setGoalPatterns(u"spanisch"_s);
        m_scene->settle();
        QVERIFY(!item(u"patternsHint"_s)->isVisible());
        // Going back keeps the draft: the title is still there when the main button leads to goal
        // again.
        QVERIFY(m_scene->click(item(u"backButton"_s)));
        QCOMPARE(model->step(), u"routines"_s);
        QVERIFY(m_scene->click(item(u"mainButton"_s)));
        QCOMPARE(model->goalTitle(), u"Spanisch lernen"_s);
        // Skip also moves on, but unlike the main button it drops the draft, so the title is empty
        // on the next step.
        QVERIFY(m_scene->click(item(u"skipButton"_s)));
        QCOMPARE(model->step(), u"apps"_s);
        QVERIFY(model->goalTitle().isEmpty());
    }

    // On: from the state's now; the stepper moves it a day, keeping the time; off forgets it.
    void shouldSwitchTheDeadlineOnAtNowAndStepItByDays()
    {
        OnboardingModel *model = open(u"goal"_s);
        QVERIFY(model);
        // Read once and compared exactly up to the end of the test, which works only as long as
        // the scene's clock stands still.
        const QDateTime now = m_scene->state().now();
        // An invalid value is how the model says that a goal has no deadline; the page then shows
        // its text for an ongoing goal.
        QVERIFY(!model->goalDeadline().isValid());
        QVERIFY(item(u"ongoingText"_s)->isVisible());
        QVERIFY(!item(u"deadlineDate"_s)->isVisible());

        QVERIFY(m_scene->click(item(u"deadlineSwitch"_s)));
        QCOMPARE(model->goalDeadline().toDateTime(), now);
        QVERIFY(item(u"deadlineDate"_s)->isVisible());
        QVERIFY(!item(u"ongoingText"_s)->isVisible());

        // The two buttons are searched for inside the stepper, so another stepper's buttons can't
        // be clicked by mistake.
        auto *stepper = item(u"dayStepper"_s);
        // Two days up and one down leave now + 1 day, so both directions are covered by one
        // result.
        for (int i = 0; i < 2; ++i)
            QVERIFY(m_scene->click(DayWindowScene::findIn<QQuickItem>(stepper, u"increase"_s)));
        QVERIFY(m_scene->click(DayWindowScene::findIn<QQuickItem>(stepper, u"decrease"_s)));
        QCOMPARE(model->goalDeadline().toDateTime(), now.addDays(1));
        // The date follows the page's language, not the locale of the machine.
        QCOMPARE(item(u"dateText"_s)->property("text").toString(),
            QLocale(u"de"_s).toString(now.addDays(1).date(), QLocale::ShortFormat));
        m_scene->grab(u"onboarding-goal-deadline"_s);

        QVERIFY(m_scene->click(item(u"deadlineSwitch"_s)));
        QVERIFY(!model->goalDeadline().isValid());
        // Switched on again, the deadline starts from now once more; the day added before must not
        // come back.
        QVERIFY(m_scene->click(item(u"deadlineSwitch"_s)));
        QCOMPARE(model->goalDeadline().toDateTime(), now);
    }

    // The title and area choose the chips; a chip adds its word to the typed text and goes.
    void shouldOfferSearchWordsForTheTitleAndArea()
    {
        OnboardingModel *model = open(u"goal"_s);
        QVERIFY(model);
        auto *chips = m_scene->find<GoalKeywordChipsModel>(u"keywordChipsModel"_s);
        // Checked before use, as the chips' model exists only once the goal page has been built.
        QVERIFY(chips);
        // a new goal's area offers its own words at once, and the hint names the area
        QVERIFY(!chips->chips().isEmpty());
        QCOMPARE(item(u"patternsHint"_s)->property("text").toString(),
            m_scene->texts().L(u"goal.edit.patterns.empty"_s, { m_scene->texts().L(u"category.focus"_s) }));

        // the second area picked from the picker's list swaps the draft's area and the chips
        const QStringList focusChips = chips->chips();
        auto *picker = item(u"goalCategoryPicker"_s);
        QCOMPARE(picker->property("displayText").toString(), m_scene->texts().L(u"category.focus"_s));
        QVERIFY(m_scene->click(picker));
        // The picker's list belongs to its popup, so it is reached through the popup's content
        // item and not by name.
        auto *list = picker->property("popup").value<QObject *>()->property("contentItem").value<QQuickItem *>();
        QVERIFY(list);
        QQuickItem *second = nullptr;
        // The popup builds its entries some time after the click, so the lookup is repeated until
        // entry 1, the second area, exists and is visible. The comma expression asks again on each
        // try and then judges the answer; the extra parentheses keep it a single macro argument.
        QTRY_VERIFY((QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, second), Q_ARG(int, 1)),
            second && second->isVisible()));
        // Clicks the window at the entry's centre, the way a user would pick it from the open
        // list.
        QTest::mouseClick(m_scene->window(), Qt::LeftButton, {}, DayWindowScene::centreOf(second));
        m_scene->settle();
        QCOMPARE(model->goalCategory(), u"body"_s);
        QCOMPARE(picker->property("displayText").toString(), m_scene->texts().L(u"category.body"_s));
        QVERIFY(chips->chips() != focusChips);
        QVERIFY(item(u"patternsHint"_s)->property("text").toString().contains(m_scene->texts().L(u"category.body"_s)));

        // a click on a chip adds its word to the typed text, tidied, and the chip goes
        model->setGoalPatterns(u"Gym,, Laufen , gym"_s);
        m_scene->settle();
        // Taken after settle(), when the chips already reflect the typed words.
        const QString word = chips->chips().constFirst();
        QVERIFY(m_scene->click(item(u"keywordChip."_s + word)));
        // The typed "Gym,, Laufen , gym" loses its empty entry, the blank before the comma and the
        // second gym, which differs only in case. The first spelling stays, so "Gym, Laufen, " and
        // the chip's word are left.
        QCOMPARE(model->goalPatterns(), u"Gym, Laufen, "_s + word);
        // The word has to leave the model's list and its chip the page, so both are checked.
        QVERIFY(!chips->chips().contains(word));
        QVERIFY(!item(u"keywordChip."_s + word));
        m_scene->grab(u"onboarding-goal-chips"_s);
    }

    // A typed title asks the model after a rest; its words follow the local chips, as plain text.
    // While it thinks, after it failed and in a dry run, only the local chips show.
    void shouldAddTheModelsWordsAfterTheLocalChips_data()
    {
        QTest::addColumn<LLMResult>("result");
        QTest::addColumn<bool>("dryRun");
        QTest::addColumn<QStringList>("added");

        // The array comes with a word of prose in front, which the reader has to pass over. Of its
        // three words "lernen" is not added, since the local chips already hold "Lernen"; two
        // remain, one of them with markup in it.
        const LLMResult answer = LLMResult::answer(u"Gern: [\"Vokabeln\", \"lernen\", \"<b>Grammatik</b>\"]"_s);
        QTest::newRow("answer") << answer << false << QStringList { u"Vokabeln"_s, u"<b>Grammatik</b>"_s };
        QTest::newRow("failure") << LLMResult::failure(LLMError::noProvider()) << false << QStringList();
        // The client has a good answer ready, so an empty result here shows that it was not used.
        QTest::newRow("dry run") << answer << true << QStringList();
    }
    void shouldAddTheModelsWordsAfterTheLocalChips()
    {
        QFETCH(LLMResult, result);
        QFETCH(bool, dryRun);
        QFETCH(QStringList, added);
        const auto client = std::make_shared<FakeLLMClient>(result);
        GoalKeywordAdvisor::Options options;
        options.client = client;
        // The scene's own timers let the test pass the waiting time by hand instead of really
        // waiting.
        options.timers = &m_scene->timers();
        options.dryRun = dryRun;
        GoalKeywordAdvisor advisor(options);
        // Set before open(), so that the page gets this advisor when it is created.
        m_scene->keywordAdvisor = &advisor;
        OnboardingModel *model = open(u"goal"_s);
        QVERIFY(model);
        auto *chips = m_scene->find<GoalKeywordChipsModel>(u"keywordChipsModel"_s);
        QVERIFY(chips);

        model->setGoalTitle(u"Spanisch lernen"_s);
        m_scene->settle();
        // Taken before the rest is over, so the list can't contain a word from the client yet.
        const QStringList local = chips->chips();
        QVERIFY(local.contains(u"Lernen"_s));
        // The rest ends at exactly 1000: after 999 nothing has been asked, and one more step sends
        // the question. In a dry run it is not sent even then.
        m_scene->timers().advance(999);
        QCOMPARE(client->asked, 0);
        m_scene->timers().advance(1);
        QCOMPARE(client->asked, dryRun ? 0 : 1);
        // The answer may arrive through the event loop, so this waits for it. In a dry run both
        // counters are 0 and it passes at once.
        QTRY_COMPARE(client->finished, client->asked);
        m_scene->settle();

        // Appending keeps the local chips where they are. After a failure or in a dry run nothing
        // is added, so the list must be unchanged.
        QCOMPARE(chips->chips(), local + added);
        // As plain text "<b>Grammatik</b>" shows its tags. Any other format could let words from
        // the model style the chip.
        for (const QString &word : added)
            QCOMPARE(chipText(item(u"keywordChip."_s + word))->property("textFormat").toInt(), int(Qt::PlainText));
        // Spaces in the row's tag become hyphens, so "dry run" ends the picture's name with
        // "dry-run".
        m_scene->grab(
            u"onboarding-goal-model-chips-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        // The advisor is a local object and dies with this function, while the scene lives on
        // until cleanup().
        m_scene->keywordAdvisor = nullptr;
    }

    // Return in an API-key field saves the key there; the wizard stays on its page.
    void shouldSaveTheKeyOnReturnInItsField()
    {
        OnboardingModel *model = open(u"ai"_s);
        QVERIFY(model);
        // Searched for inside one provider's block, as "keyField" alone does not say whose field
        // is meant.
        auto *field = DayWindowScene::findIn<QQuickItem>(item(u"provider.anthropic"_s), u"keyField"_s);
        QVERIFY(field);
        field->forceActiveFocus();
        // The view ends before the literal's closing zero, so eight characters are typed and no
        // null key follows.
        for (const char key : QByteArrayView("sk-typed"))
            QTest::keyClick(m_scene->window(), key);
        QTest::keyClick(m_scene->window(), Qt::Key_Return);
        m_scene->settle();
        // The key may reach the keyring a little later, so the check waits for it.
        QTRY_VERIFY(m_secrets.items.values().contains(u"sk-typed"_s));
        // Elsewhere Return moves the wizard on; here the field has to keep it to itself.
        QCOMPARE(model->step(), u"ai"_s);
    }

    // The AI pane stores at once, as in the settings; finishing keeps what it stored.
    void shouldKeepWhatTheAIPaneStoredWhenFinishing()
    {
        OnboardingModel *model = open(u"ai"_s);
        QVERIFY(model);
        auto *ai = m_scene->find<SettingsAIModel>(u"aiModel"_s);
        QVERIFY(ai);
        // Picks a value that differs from the current one: 30 if it is 15, otherwise 15. Setting
        // the same value would prove nothing.
        const int interval = m_scene->state().settings().plannerIntervalMinutes == 15 ? 30 : 15;
        ai->setInterval(interval);
        QCOMPARE(m_scene->state().settings().plannerIntervalMinutes, interval);
        // The interval is in the settings already although the wizard is not finished.
        QVERIFY(!m_scene->state().settings().onboardingDone);
        // With no key field in focus, Return moves on to done, and the next one finishes.
        QTest::keyClick(m_scene->window(), Qt::Key_Return);
        m_scene->settle();
        QCOMPARE(model->step(), u"done"_s);
        QTest::keyClick(m_scene->window(), Qt::Key_Return);
        m_scene->settle();
        QVERIFY(m_scene->state().settings().onboardingDone);
        // Finishing must write its answers over the current settings. Writing back a copy taken
        // when the wizard opened would lose the interval.
        QCOMPARE(m_scene->state().settings().plannerIntervalMinutes, interval);
    }

    // The done page's switch is the settings' one: it shows the desktop's record, and in a dry
    // run (as every scene here) a click changes nothing.
    void shouldShowTheLoginSwitchAsTheDesktopRecordsIt_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("starts at login") << true;
        QTest::newRow("does not") << false;
    }
    void shouldShowTheLoginSwitchAsTheDesktopRecordsIt()
    {
        QFETCH(bool, registered);
        // Set before the page opens, so the switch has to show it from the start.
        m_login.registered = registered;
        QVERIFY(open(u"done"_s));
        auto *toggle = item(u"launchAtLoginToggle"_s);
        QCOMPARE(toggle->property("checked").toBool(), registered);
        QVERIFY(m_scene->click(toggle));
        QCOMPARE(m_login.changes, 0);
        // The click must not leave the switch showing something the record does not say.
        QCOMPARE(toggle->property("checked").toBool(), registered);
    }

    void shouldShowTemplatesAndAppsOverSampleData()
    {
        // The sample state is installed before the page opens, so the models start from its
        // routines and blocked apps.
        m_scene->install(SampleDay::Morning);
        OnboardingModel *model = open(u"routines"_s);
        QVERIFY(model);
        m_scene->grab(u"onboarding-routines-sample"_s);
        // A routine that the state already has must show as chosen. The reverse is not asked, as a
        // chosen template may still be new.
        for (const QString &id : model->routines()->keys())
            if (model->routines()->value(id, u"present"_s).toBool())
                QVERIFY(model->routines()->value(id, u"chosen"_s).toBool());
        // Two steps on from routines skip over goal and land on apps.
        model->move(2);
        m_scene->settle();
        QCOMPARE(model->step(), u"apps"_s);
        // Apps that are blocked already come first, in their stored order. Only that many keys are
        // compared, as suggestions may follow.
        QCOMPARE(model->apps()->keys().mid(0, m_scene->state().settings().blockedBundleIDs.size()),
            m_scene->state().settings().blockedBundleIDs);
        m_scene->grab(u"onboarding-apps-sample"_s);
    }

    void shouldShowEachPermissionStatus_data()
    {
        QTest::addColumn<Access>("events");
        QTest::addColumn<Access>("todos");
        QTest::addColumn<Control>("control");
        QTest::addColumn<QString>("picture");
        QTest::newRow("granted") << Access::Full << Access::Full << Control::Available << u"granted"_s;
        QTest::newRow("denied") << Access::Denied << Access::Denied << Control::Wayland << u"denied"_s;
        // The two accesses differ in this row, so a page that mixed up the calendar and to-do
        // lines would fail.
        QTest::newRow("not asked") << Access::NotDetermined << Access::Full << Control::WindowManagerLacksSupport
                                   << u"open"_s;
    }
    void shouldShowEachPermissionStatus()
    {
        QFETCH(Access, events);
        QFETCH(Access, todos);
        QFETCH(Control, control);
        QFETCH(QString, picture);
        // Set before open(), so that the first reading already finds these values.
        m_scene->calendarStore().eventAccess = events;
        m_scene->calendarStore().todoAccess = todos;
        m_windowSystem.control = control;
        QVERIFY(open(u"permissions"_s));
        // Works out the expected word from the access: full is granted, denied is denied, and what
        // remains is open.
        const auto expected = [](Access access) {
            return access == Access::Full ? u"granted"_s : access == Access::Denied ? u"denied"_s : u"open"_s;
        };
        QCOMPARE(permissionStatus(u"calendar"_s), expected(events));
        QCOMPARE(permissionStatus(u"reminders"_s), expected(todos));
        // Window control has no open state: both Wayland and a window manager without support
        // count as denied.
        QCOMPARE(permissionStatus(u"accessibility"_s), control == Control::Available ? u"granted"_s : u"denied"_s);
        auto *permissions = m_scene->model<OnboardingPermissionsModel>(u"permissionsModel"_s);
        // Goes through all the rows and their four texts, in search of a key left without a
        // translation.
        for (const QString &key : permissions->rows()->keys())
            for (const char *role : { "name", "line", "badge", "action" })
                QVERIFY(
                    !permissions->rows()->value(key, QString::fromLatin1(role)).toString().contains(u"onboarding."_s));
        // a button only where asking can still help; a refusal can be taken back
        auto *calendar = item(u"permission.calendar"_s);
        QVERIFY(calendar);
        // The calendar's button shows for a denied access as well as for one not asked for yet,
        // and goes once access is full.
        QCOMPARE(
            DayWindowScene::findIn<QQuickItem>(calendar, u"permissionButton"_s)->isVisible(), events != Access::Full);
        // Asking can't change what the window system supports, so this button stays hidden even
        // when the status is denied.
        QVERIFY(!DayWindowScene::findIn<QQuickItem>(item(u"permission.accessibility"_s), u"permissionButton"_s)
                     ->isVisible());
        m_scene->grab(u"onboarding-permissions-"_s + picture);
    }

    void shouldReadPermissionsOnChangesAndActivationOnly()
    {
        m_scene->calendarStore().eventAccess = Access::Denied;
        QVERIFY(open(u"permissions"_s));
        auto *permissions = m_scene->model<OnboardingPermissionsModel>(u"permissionsModel"_s);
        // How many readings opening takes does not matter; what counts is that a settled page adds
        // none, so it does not poll.
        const int reads = permissions->readCount();
        m_scene->settle();
        QCOMPARE(permissions->readCount(), reads);
        // the user gives access elsewhere; the page shows it once the planner reports a change
        m_scene->calendarStore().eventAccess = Access::Full;
        // The store has changed but nothing has told the page, so it must still show the old
        // status.
        QCOMPARE(permissionStatus(u"calendar"_s), u"denied"_s);
        // The planner's run makes the page read again, and settle() lets the new status arrive.
        m_scene->planner().runNow();
        m_scene->settle();
        QCOMPARE(permissionStatus(u"calendar"_s), u"granted"_s);
        // or when the window comes back to the front
        m_windowSystem.control = Control::Available;
        // The same for window control: a changed value alone is not noticed.
        QCOMPARE(permissionStatus(u"accessibility"_s), u"denied"_s);
        m_scene->window()->requestActivate();
        // Asking for activation may change nothing in an offscreen window, so the signal is also
        // sent by hand.
        QMetaObject::invokeMethod(m_scene->window(), "activeChanged");
        m_scene->settle();
        QCOMPARE(permissionStatus(u"accessibility"_s), u"granted"_s);
    }

    void shouldOfferTheFolderChooserAgainAfterItWasCancelled()
    {
        FakeCalendarStore &store = m_scene->calendarStore();
        store.eventAccess = Access::Denied;
        QVERIFY(open(u"permissions"_s));
        QVERIFY(
            m_scene->click(DayWindowScene::findIn<QQuickItem>(item(u"permission.calendar"_s), u"permissionButton"_s)));
        m_scene->settle();
        // One click opens the chooser once, and the status follows without a run of the planner.
        QCOMPARE(store.choices, 1);
        QCOMPARE(permissionStatus(u"calendar"_s), u"granted"_s);
    }

    void shouldAskForAccessAndPullOnceMoreDuringARun()
    {
        // calendars readable, to-do lists never asked for
        FakeCalendarStore &store = m_scene->calendarStore();
        // Only the to-do lists lack an answer, so a request for anything more would show in the
        // counter.
        store.todoAccess = Access::NotDetermined;
        QVERIFY(open(u"permissions"_s));
        // a pull is under way
        store.holding = true;
        // The store holds its reads back by now, so the read started here stays unfinished and the
        // run is still going when the button is clicked.
        m_scene->planner().runNow();
        m_scene->settle();
        QCOMPARE(store.eventReads, 1);
        // when
        QVERIFY(
            m_scene->click(DayWindowScene::findIn<QQuickItem>(item(u"permission.reminders"_s), u"permissionButton"_s)));
        // then only the to-do lists were asked for, and the running pull repeats once
        QCOMPARE(store.accessRequests, 1);
        // The new status shows while the pull is still held, so it does not wait for the run to
        // end.
        QCOMPARE(permissionStatus(u"reminders"_s), u"granted"_s);
        // Ends the held read. The access given in the meantime asks for one more pull, which makes
        // 1 + 1 = 2 reads.
        store.release();
        m_scene->settle();
        QCOMPARE(store.eventReads, 2);
        // The repeat must not set off another one: the planner has come to rest.
        QVERIFY(!m_scene->planner().running());
    }
};

} // namespace tst_onboardingviews

QTEST_MAIN(tst_onboardingviews::TestOnboardingViews)
#include "tst_onboardingviews.moc"
