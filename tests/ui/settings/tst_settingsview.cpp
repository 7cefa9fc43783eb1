/*
 * Runs the settings pane offscreen and checks three things at once: what the view models report,
 * what the QML items show, and what ends up in the state, the defaults, the keyring or the state
 * file. Most tests fill a fresh scene with a sample day and fakes, load the view through open(),
 * then act on a model or click an item and settle before comparing. Fakes, services and stored
 * settings have to be in place before open(), because loading the view builds the models from
 * them. The write tests leave the scene aside and build a state over a real JSON file, so that
 * planner runs and delayed saves can be observed directly.
 */
#include "DayWindowFixture.h"
#include "FakeSecretStore.h"
#include "FakeSidebarControl.h"
#include "FakeWindowSystem.h"
#include "MessageLog.h"
#include "settings/SettingsBlockedAppsModel.h"
#include "settings/SettingsDailyModel.h"
#include "settings/SettingsLanguageModel.h"
#include "settings/SettingsNumbersModel.h"
#include "settings/SettingsPanes.h"
#include "settings/SettingsServices.h"
#include "settings/SettingsSidebarModel.h"
#include "settings/SettingsSourcesModel.h"
#include "settings/SettingsViewModel.h"
#include "settings/SettingsWrite.h"
#include "storage/JSONStore.h"
#include "support/AppIdAliases.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace tst_settingsview {

using namespace DayWindowFixture;

namespace {

// Installed applications by identifier, with a name each.
class Applications : public ApplicationDirectory
{
public:
    // Identifier to display name. The map iterates by identifier, so applications() hands out its
    // list in identifier order and any order by name has to come from the model under test.
    QMap<QString, QString> names;

    // Tries the aliases in the order AppIdAliases gives them and returns the first one that is
    // installed. The identifier in the answer can therefore differ from the one asked for: a
    // stored com.microsoft.VSCode is answered by the entry for code.
    std::optional<InstalledApplication> find(const QString &appId, const QString &) const override
    {
        for (const QString &id : AppIdAliases::linuxIds(appId))
            if (names.contains(id))
                return InstalledApplication { id, names.value(id), {} };
        return std::nullopt;
    }
    // Window classes and executables resolve to an empty identifier here, so these tests know an
    // application by its identifier alone.
    QString idForWindowClass(const QString &, const QString &) const override { return {}; }
    QString idForExecutable(const QString &) const override { return {}; }
    bool isReady() const override { return true; }
    QList<InstalledApplication> applications(const QString &) const override
    {
        QList<InstalledApplication> all;
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            all.append({ it.key(), it.value(), {} });
        return all;
    }
};

// Keeps the list's order, so comparing the result checks sorting as well as content. An entry
// without an id becomes an empty string instead of disappearing, which makes such a comparison
// fail.
QStringList idsOf(const QVariantList &apps)
{
    QStringList ids;
    for (const QVariant &app : apps)
        ids.append(app.toMap().value(u"id"_s).toString());
    return ids;
}

} // namespace

// The settings pane offscreen: every section in both languages with its heading and its panes
// in place, and the one rule by which the pane writes the user's settings, over a real state
// file in a temporary folder.
class TestSettingsView : public QObject
{
    Q_OBJECT

    std::unique_ptr<DayWindowScene> m_scene;

    // The panes' services over that keyring, handed to the scene's next engine.
    std::unique_ptr<SettingsServices> services(SecretStore &secrets)
    {
        SettingsServices::Options options;
        options.secrets = &secrets;
        // The scene's own defaults, so that what a pane writes can be read back through
        // m_scene->userDefaults().
        options.defaults = &m_scene->userDefaults();
        auto made = std::make_unique<SettingsServices>(std::move(options));
        // The scene gets a plain pointer while the returned unique_ptr is the sole owner. A caller
        // has to keep the result in a variable, and has to call this before open().
        m_scene->settingsServices = made.get();
        return made;
    }

    // Language and section are set before the QML is loaded, so the view comes up in the wanted
    // section instead of switching to it. Returns null when the QML does not load, which is why
    // callers verify the result before using any model.
    SettingsViewModel *open(const QString &section, const QString &language)
    {
        m_scene->texts().setLanguage(language);
        m_scene->windowModel().setSettingsSectionName(section);
        if (!m_scene->showQml("import Kolvexa.Settings\nSettingsView {}\n", { 1280, 860 }))
            return nullptr;
        return m_scene->model<SettingsViewModel>(u"settingsViewModel"_s);
    }

private Q_SLOTS:
    // The graphics API has to be chosen before the first Quick window exists. The software
    // renderer lets the pictures be taken without a GPU.
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    // Qt Test calls init and cleanup around each data row, not just around each function, so a row
    // starts without the settings, language or fakes of the row before.
    void init() { m_scene = std::make_unique<DayWindowScene>(); }
    void cleanup() { m_scene.reset(); }

    // Crosses both languages with the sections SettingsPanes lists, in rows named like "de
    // general". With the eleven sections expected below that makes 22 rows, and a new section is
    // covered without a change here.
    void shouldShowEverySectionWithItsPanes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("section");
        for (const QString &language : { u"de"_s, u"en"_s })
            for (const SettingsSection section : SettingsPanes::sections())
                QTest::addRow("%s %s", qPrintable(language), qPrintable(Json::rawValue(section)))
                    << language << Json::rawValue(section);
    }
    // Compares the built view with the table in SettingsPanes: for each pane of the section there
    // must be a place named after it, with an item of the right kind inside.
    void shouldShowEverySectionWithItsPanes()
    {
        QFETCH(QString, language);
        QFETCH(QString, section);
        m_scene->install(SampleDay::Morning);
        SettingsViewModel *model = open(section, language);
        QVERIFY(model);
        QCOMPARE(model->section(), section);
        const QString heading = m_scene->texts().L(u"settings.section."_s + section);
        // A text that is missing from a language shows up as its own key, so a heading equal to
        // the key means the section was left without a name.
        QVERIFY2(heading != u"settings.section."_s + section, "every section has a name");
        QCOMPARE(m_scene->find<QQuickItem>(u"settingsHeading"_s)->property("text").toString(), heading);
        // Written out as a number instead of being taken from SettingsPanes, so adding or dropping
        // a section fails here until the number is changed on purpose.
        QCOMPARE(model->sections()->keys().size(), 11);
        // The name was made by Json::rawValue in the data function, so turning it back yields a
        // section and the optional can be dereferenced.
        for (const SettingsPane &pane : SettingsPanes::of(*Json::fromRawValue<SettingsSection>(section))) {
            auto *place = m_scene->find<QQuickItem>(u"pane_"_s + pane.name);
            QVERIFY2(place, qPrintable(pane.name));
            // The place is just the holder. Its item property is the pane built inside it, and is
            // null when nothing was built.
            auto *item = place->property("item").value<QQuickItem *>();
            QVERIFY2(item, qPrintable(pane.name));
            // A pane with no view in the table must show the pending card, and one with a view
            // must not. The class name is compared by its start because QML appends a generated
            // suffix to the names of its types.
            QCOMPARE(QString::fromLatin1(item->metaObject()->className()).startsWith(u"SettingsPendingCard"_s),
                pane.view.isEmpty());
        }
        m_scene->grab(u"settings-%1-%2"_s.arg(section, language));
    }

    // Clicks a row of the navigation and follows the change through the window model, the settings
    // model and the items on screen. Afterwards it sets an unknown name directly on the window
    // model, a value no row can produce.
    void shouldFollowTheNavigationModelAndStartAtTheTop()
    {
        m_scene->install(SampleDay::Morning);
        SettingsViewModel *model = open(u"general"_s, u"de"_s);
        QVERIFY(model);
        auto *row = m_scene->find<QQuickItem>(u"section_sources"_s);
        QVERIFY(row);
        QTest::mouseClick(m_scene->window(), Qt::LeftButton, {}, DayWindowScene::centreOf(row));
        QCOMPARE(m_scene->windowModel().settingsSectionName(), u"sources"_s);
        QCOMPARE(model->section(), u"sources"_s);
        QVERIFY(m_scene->find<QQuickItem>(u"pane_sources"_s));
        // The lookup also finds hidden items, as other tests here rely on, so finding nothing
        // means the old section's pane has left the view and is not just invisible.
        QVERIFY(!m_scene->find<QQuickItem>(u"pane_language"_s));
        // A name that is no section changes nothing.
        m_scene->windowModel().setSettingsSectionName(u"nowhere"_s);
        QCOMPARE(model->section(), u"sources"_s);
    }

    // Follows the blocked list through its whole cycle: what is offered, what add() accepts or
    // ignores, how a listed app is named, and what remove() leaves. The running list comes from
    // the window system and the installed one from the application directory, yet both must obey
    // the same filter and order.
    void shouldOfferAppsByNameWithoutOursOrListedOnes()
    {
        Applications apps;
        apps.names = { { u"beta"_s, u"beta"_s }, { u"alpha.App"_s, u"Alpha"_s }, { u"code"_s, u"Visual Studio Code"_s },
            { u"com.zelmo.kolvexa"_s, u"Kolvexa"_s }, { u"zed"_s, u"Zed"_s } };
        FakeWindowSystem windows;
        // Deliberately out of order, and with our own app among them, so the expected list can
        // only come from the model's filtering and sorting.
        windows.running = { u"zed"_s, u"beta"_s, u"com.zelmo.kolvexa"_s, u"alpha.App"_s, u"code"_s };
        m_scene->applications = &apps;
        m_scene->windowSystem = &windows;
        // Changes a copy of the whole stored state and puts it back, so the blocked entry is there
        // before the view opens. It carries the identifier from another platform, while the
        // directory knows the same app as code.
        StoredState doc = m_scene->state().snapshot();
        doc.settings.blockedBundleIDs = { u"com.microsoft.VSCode"_s };
        m_scene->state().setSnapshot(doc);
        QVERIFY(open(u"blockedApps"_s, u"de"_s));
        auto *model = m_scene->model<SettingsBlockedAppsModel>(u"blockedAppsModel"_s);
        QVERIFY(model);
        m_scene->settle();

        // Code points: capitals first; ours never; Code already listed under its stored name.
        QCOMPARE(idsOf(model->running()), (QStringList { u"alpha.App"_s, u"zed"_s, u"beta"_s }));
        QCOMPARE(idsOf(model->installed()), (QStringList { u"alpha.App"_s, u"zed"_s, u"beta"_s }));

        // The first two calls must change nothing: code is an alias of the entry already listed,
        // and the second is our own app. Only zed is added, at the end of the list.
        model->add(u"code"_s);
        model->add(u"com.zelmo.kolvexa"_s);
        model->add(u"zed"_s);
        m_scene->settle();
        QCOMPARE(m_scene->state().settings().blockedBundleIDs, (QStringList { u"com.microsoft.VSCode"_s, u"zed"_s }));
        // An app leaves the offer as soon as it is listed, without the view being opened again.
        QCOMPARE(idsOf(model->running()), (QStringList { u"alpha.App"_s, u"beta"_s }));
        QCOMPARE(model->rows()->keys(), (QStringList { u"com.microsoft.VSCode"_s, u"zed"_s }));
        // The row keeps the stored identifier as its key but shows the name found through the
        // alias, so an entry stored under a foreign identifier stays readable.
        QCOMPARE(model->rows()->value(u"com.microsoft.VSCode"_s, u"name"_s).toString(), u"Visual Studio Code"_s);
        m_scene->grab(u"settings-blockedApps-listed"_s);

        model->remove(u"zed"_s);
        m_scene->settle();
        QCOMPARE(m_scene->state().settings().blockedBundleIDs, QStringList { u"com.microsoft.VSCode"_s });
    }

    // Every control of the built panes over a state that saves into a temporary folder: each
    // write replans and its value is in the file after the save's wait.
    void shouldReplanAndSaveEveryControl_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("replans"); // the sidebar's place changes nothing in the plan
        // These fields share one setter, numbers.set(), which takes the field's name. The rows
        // after the loop have setters of their own and are told apart by name in the test. The
        // field name doubles as the key looked up in the saved file, so it has to match the stored
        // spelling exactly.
        for (const auto &[field, value] :
            std::initializer_list<std::pair<QString, QVariant>> { { u"wakeDefault"_s, 420 }, { u"workStart"_s, 540 },
                { u"workEnd"_s, 960 }, { u"sleepDefault"_s, 1380 }, { u"overlaySeconds"_s, 12.5 },
                { u"bannerMinutesBefore"_s, 0 }, { u"hardMode"_s, false }, { u"sittingLimitMinutes"_s, 45 },
                { u"jokersPerDay"_s, 0 }, { u"jokerMinutes"_s, 60 }, { u"postponeLimit"_s, 10 } })
            QTest::newRow(qPrintable(field)) << field << value << true;
        QTest::newRow("dailyCheckIn") << u"dailyCheckIn"_s << QVariant(false) << true;
        // A week without workdays is a valid choice and has to arrive in the file as an empty
        // array, not as a missing field.
        QTest::newRow("workdays") << u"workdays"_s << QVariant(QVariantList {}) << true;
        QTest::newRow("lockCodingTools") << u"lockCodingTools"_s << QVariant(false) << true;
        QTest::newRow("language") << u"language"_s << QVariant(u"en"_s) << true;
        QTest::newRow("sidebarReserve") << u"sidebarReserve"_s << QVariant(false) << false;
        QTest::newRow("sidebarEdge") << u"sidebarEdge"_s << QVariant(u"left"_s) << false;
    }
    // Works without the scene or any QML: the models write straight into a state over a real file.
    // Each row performs one write and then checks the planner, the sidebar control and the file in
    // turn.
    void shouldReplanAndSaveEveryControl()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, replans);
        // Declared first and so destroyed last, after the store and the settings file inside it
        // are gone.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"state.json"_s);
        JSONStore store(path);
        SimulatedClock clock(berlin().instant(sampleDate(), 9 * 60));
        AppState state(&store, clock, berlin(), {}, CoreTexts::germanDefault, UiTexts {});
        state.saveNow();
        const std::optional<QDateTime> before = state.lastPlannerRun();
        // Ten minutes on, so a planner run caused by the write carries a different time from the
        // earlier one. Without the step, a write that did not replan could look the same as one
        // that did.
        const QDateTime later = state.now().addSecs(600);
        state.setNow(later);
        // A file of its own in the temporary folder, so the language row does not write into the
        // real defaults of whoever runs the test.
        QSettings defaults(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat);
        FakeSidebarControl sidebarControl;

        SettingsNumbersModel numbers;
        SettingsDailyModel daily;
        SettingsBlockedAppsModel blocked;
        SettingsLanguageModel language;
        language.setUserDefaults(&defaults);
        SettingsSidebarModel sidebar;
        sidebar.setControl(&sidebarControl);
        // One state is shared by the five models, as in the pane, so whichever model the row uses,
        // the same planner time and the same file show the effect.
        for (SettingsPaneModel *model :
            std::initializer_list<SettingsPaneModel *> { &numbers, &daily, &blocked, &language, &sidebar })
            model->setState(&state);
        if (field == u"dailyCheckIn"_s)
            daily.setDailyCheckIn(value.toBool());
        else if (field == u"workdays"_s)
            daily.setWorkdays(value.toList());
        else if (field == u"lockCodingTools"_s)
            blocked.setLockCodingTools(value.toBool());
        else if (field == u"language"_s)
            language.choose(value.toString());
        else if (field == u"sidebarReserve"_s)
            sidebar.setReserve(value.toBool());
        else if (field == u"sidebarEdge"_s)
            sidebar.setDockedLeft(value.toString() == u"left"_s);
        else
            numbers.set(field, value);

        // Compared directly, without waiting: the planner has to run within the write itself. For
        // the sidebar rows the time must still be the one from before.
        QCOMPARE(state.lastPlannerRun(), replans ? std::optional<QDateTime>(later) : before);
        // The sidebar follows its settings at once, animated; nothing else touches it.
        QCOMPARE(sidebarControl.applied, replans ? QList<bool> {} : QList<bool> { true });
        // Overlay seconds are stored as whole numbers, so 12.5 is expected as 13. The other values
        // are expected exactly as they were given.
        const QJsonValue expected = field == u"overlaySeconds"_s ? QJsonValue(13) : QJsonValue::fromVariant(value);
        // Opens and parses the file anew on each call. A file that cannot be opened gives a null
        // value, which matches no expected value, so the caller keeps trying.
        const auto saved = [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return QJsonValue();
            return QJsonDocument::fromJson(file.readAll()).object().value(u"settings"_s).toObject().value(field);
        };
        // The save comes a little after the write, so the file is polled until the value appears
        // or Qt Test's time limit runs out.
        QTRY_COMPARE(saved(), expected);
        // The language has a second home: besides the state file it goes into the defaults, as a
        // list with one entry.
        if (field == u"language"_s)
            QCOMPARE(defaults.value(u"AppleLanguages"_s).toStringList(), QStringList { u"en"_s });
    }

    // Whether other windows make room: by the desktop's availability as the control announces
    // it, hidden while reservation is off, a note instead in a dry run.
    void shouldShowWhetherWindowsMakeRoomForTheSidebar_data()
    {
        QTest::addColumn<bool>("dryRun");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("status");
        QTest::newRow("unavailable") << false << false << u"unavailable"_s;
        QTest::newRow("available") << false << true << u"active"_s;
        // A dry run decides the status by itself, so both of its rows expect the same word
        // whatever the desktop offers.
        QTest::newRow("dry run, available") << true << true << u"dryRun"_s;
        QTest::newRow("dry run, unavailable") << true << false << u"dryRun"_s;
    }
    // Checks the status before and after the control announces its availability, then uses the two
    // switches. Status and text must follow the announcement alone, since the test calls nothing
    // on the model in between.
    void shouldShowWhetherWindowsMakeRoomForTheSidebar()
    {
        QFETCH(bool, dryRun);
        QFETCH(bool, available);
        QFETCH(QString, status);
        m_scene->install(SampleDay::Morning);
        FakeSidebarControl control;
        m_scene->sidebarControl = &control;
        QVERIFY(open(u"sidebar"_s, u"en"_s));
        auto *model = m_scene->model<SettingsSidebarModel>(u"sidebarModel"_s);
        QVERIFY(model);
        model->setDryRun(dryRun); // the scene's window model always runs dry
        // The fake starts without reservation, so outside a dry run the first status is
        // unavailable until the control says otherwise.
        QCOMPARE(model->status(), dryRun ? u"dryRun"_s : u"unavailable"_s);

        control.setReservationAvailable(available);
        m_scene->settle();

        QCOMPARE(model->status(), status);
        // The text key ends in the status word with one exception: unavailable is shown by the
        // text filed under untrusted. An active status, for example, reads
        // settings.sidebar.status.active.
        const QString key = u"settings.sidebar.status."_s + (status == u"unavailable"_s ? u"untrusted"_s : status);
        QCOMPARE(m_scene->find<QQuickItem>(u"statusText"_s)->property("text").toString(), m_scene->texts().LS(key));
        // The row's name becomes part of the picture's name with hyphens for spaces, as in
        // "dry-run,-available", so the four rows do not overwrite each other.
        m_scene->grab(u"settings-sidebar-%1"_s.arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
        // Reservation is on at the start, so one click turns it off. The status line must then be
        // hidden, though it stays in the item tree and can still be found.
        QVERIFY(m_scene->click(m_scene->find<QQuickItem>(u"reserveToggle"_s)));
        QVERIFY(!m_scene->state().settings().sidebarReserve);
        QVERIFY(!m_scene->find<QQuickItem>(u"reserveStatus"_s)->isVisible());
        // The edge can be changed while reservation is off.
        QVERIFY(m_scene->click(m_scene->find<QQuickItem>(u"edgeLeft"_s)));
        QCOMPARE(m_scene->state().settings().sidebarEdge, SidebarEdge::Left);
        // One entry for each of the two clicks, both animated. The change of availability and the
        // dry run switch must not have added any.
        QCOMPARE(control.applied, (QList<bool> { true, true }));
    }

    // The task service's token through the pane: what the keyring answers decides the row, a
    // failed save or removal keeps it and says so without a planner run, and no token reaches a
    // log line.
    void shouldKeepTheTokenRowByTheKeyringsAnswers_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("action"); // "save", "remove"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("callFails");
        QTest::addColumn<bool>("savedAfter");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("keyringAfter"); // "-" for none
        QTest::addColumn<bool>("runs");
        // White space around a pasted token is dropped before it is stored: the two leading spaces
        // and the final line break go, leaving tok-new.
        QTest::newRow("save, trimmed") << false << u"save"_s << u"  tok-new\n"_s << false << true << u""_s
                                       << u"tok-new"_s << true;
        // Nothing is left after trimming, so this counts as no input at all: no error, no keyring
        // entry and no planner run.
        QTest::newRow("only line breaks: nothing")
            << false << u"save"_s << u"\n\r\n"_s << false << false << u""_s << u"-"_s << false;
        // Trimming reaches the ends only, so a line break in the middle is still there when the
        // token is checked. The save is refused as a whole and the old token stays, instead of a
        // shortened one being stored.
        QTest::newRow("a control character inside is refused")
            << true << u"save"_s << u"tok\r\nX-Evil: 1"_s << false << true << u"save"_s << u"old"_s << false;
        QTest::newRow("a bell inside is refused")
            << false << u"save"_s << u"tok\a"_s << false << false << u"save"_s << u"-"_s << false;
        QTest::newRow("a failed save keeps the state")
            << true << u"save"_s << u"tok-x"_s << true << true << u"save"_s << u"old"_s << false;
        QTest::newRow("remove") << true << u"remove"_s << u""_s << false << false << u""_s << u"-"_s << true;
        QTest::newRow("a failed removal keeps the token and says so")
            << true << u"remove"_s << u""_s << true << true << u"remove"_s << u"old"_s << false;
    }
    // Opens the pane over a prepared keyring, performs one save or removal, and compares four
    // traces of it: the model, the keyring, the calendar reads and the error line on screen.
    void shouldKeepTheTokenRowByTheKeyringsAnswers()
    {
        QFETCH(bool, stored);
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(bool, callFails);
        QFETCH(bool, savedAfter);
        QFETCH(QString, error);
        QFETCH(QString, keyringAfter);
        QFETCH(bool, runs);
        m_scene->install(SampleDay::Morning);
        FakeSecretStore secrets;
        // Put in before the pane opens, so the model can learn of the token only by asking the
        // keyring.
        if (stored)
            secrets.items.insert(u"yarvo-token"_s, u"old"_s);
        const auto with = services(secrets);
        // Needed for its lifetime, since the checks below go through static functions. Created
        // before the view so that messages from loading it are covered too.
        MessageLog log;
        QVERIFY(open(u"sources"_s, u"en"_s));
        auto *model = m_scene->model<SettingsSourcesModel>(u"sourcesModel"_s);
        QVERIFY(model);
        QTRY_COMPARE(model->tokenSaved(), stored);
        // Set after the model has had its first answer, so that answer is not affected. Both kinds
        // of failure are set because the row decides later which call is made.
        if (callFails)
            secrets.removeFailure = secrets.failure = SecretStore::Failure { 9, u"locked"_s };
        // A planner run pulls the calendars, so further event reads are taken as its trace.
        // Opening the pane may already have caused some, hence the comparison with a count taken
        // here.
        const int reads = m_scene->calendarStore().eventReads;

        if (action == u"save"_s)
            model->saveToken(typed);
        else
            model->removeToken();
        m_scene->settle();

        QTRY_COMPARE(model->tokenSaved(), savedAfter);
        QCOMPARE(model->tokenError(), error);
        // The "-" stands in for a missing entry, which keeps "no token" apart from a token stored
        // as an empty text.
        QCOMPARE(secrets.items.value(u"yarvo-token"_s, u"-"_s), keyringAfter);
        // A run may take a moment, so its reads are waited for. That none happens cannot be waited
        // for, so that case is compared once, after the scene has settled.
        if (runs)
            QTRY_VERIFY(m_scene->calendarStore().eventReads > reads);
        else
            QCOMPARE(m_scene->calendarStore().eventReads, reads);
        auto *line = m_scene->find<QQuickItem>(u"tokenError"_s);
        QCOMPARE(line->isVisible(), !error.isEmpty());
        // A failed removal has a text of its own, while a refused token and a failed save share
        // the other one.
        if (!error.isEmpty())
            QCOMPARE(line->property("text").toString(),
                m_scene->texts().LS(error == u"remove"_s ? u"settings.key.removeError"_s : u"settings.key.error"_s));
        // The piece "tok-" is part of both tok-new and tok-x, so one search covers either row. The
        // refused token with a line break is looked for by its second line.
        QVERIFY(MessageLog::linesContaining(u"tok-"_s).isEmpty());
        QVERIFY(MessageLog::linesContaining(u"X-Evil"_s).isEmpty());
        if (QTest::currentDataTag() == QByteArray("a failed removal keeps the token and says so")) {
            auto *row = m_scene->find<QQuickItem>(u"row_service"_s);
            auto *button = DayWindowScene::findIn<QQuickItem>(row, u"action"_s);
            auto *stateText = DayWindowScene::findIn<QQuickItem>(row, u"state"_s);
            // The button that came with the keyring's answer has its place after the state.
            QVERIFY(button->x() > stateText->x() + stateText->width());
            m_scene->grab(u"settings-sources-removeFailed"_s);
        }
    }

    // The calendar kinds: a switch writes through the write rule and pulls; asking for access
    // shows the answer; after a denial the folder can be chosen again.
    void shouldSwitchCalendarsAndAskForTheirFolders()
    {
        m_scene->install(SampleDay::Morning);
        // One kind has not been asked about yet and the other was denied, so the test starts from
        // both situations that lead to a folder being chosen.
        FakeCalendarStore &store = m_scene->calendarStore();
        store.eventAccess = CalendarStore::Access::NotDetermined;
        store.todoAccess = CalendarStore::Access::Denied;
        FakeSecretStore secrets;
        const auto with = services(secrets);
        QVERIFY(open(u"sources"_s, u"de"_s));
        auto *model = m_scene->model<SettingsSourcesModel>(u"sourcesModel"_s);
        QVERIFY(model);
        QCOMPARE(model->eventsAccess(), u"notDetermined"_s);
        QCOMPARE(model->todosAccess(), u"denied"_s);
        m_scene->grab(u"settings-sources-asking"_s);

        // A minute on, so the planner run caused by the switch can be told from the one made when
        // the day was installed.
        const QDateTime later = m_scene->state().now().addSecs(60);
        m_scene->state().setNow(later);
        model->setEnabled(u"todos"_s, false);
        QVERIFY(!m_scene->state().settings().remindersEnabled);
        QCOMPARE(m_scene->state().lastPlannerRun(), std::optional<QDateTime>(later));
        m_scene->settle();
        QVERIFY(!model->todosOn());

        // Asks for the kind still undecided. The denied one must stay denied, because a plain
        // request does not reopen an answer already given.
        model->requestAccess();
        QTRY_COMPARE(model->eventsAccess(), u"full"_s);
        QCOMPARE(store.accessRequests, 1);
        QCOMPARE(model->todosAccess(), u"denied"_s);
        // A new choice after a denial goes through a separate path of the store and is counted in
        // choices, not in accessRequests.
        model->chooseAgain(u"todos"_s);
        QTRY_COMPARE(model->todosAccess(), u"full"_s);
        QCOMPARE(store.choices, 1);
        m_scene->settle();
        // Each row has a child named state, so the text is searched inside the row and not in the
        // whole window.
        const auto stateOf = [this](const QString &row) {
            return DayWindowScene::findIn<QQuickItem>(m_scene->find<QQuickItem>(row), u"state"_s)
                ->property("text")
                .toString();
        };
        QCOMPARE(stateOf(u"row_events"_s), m_scene->texts().LS(u"settings.sources.connected"_s));
        // Access is full by now but the kind is still switched off from above, and the row says
        // so: the switch outranks the access.
        QCOMPARE(stateOf(u"row_todos"_s), m_scene->texts().LS(u"settings.sources.off"_s));
        m_scene->grab(u"settings-sources-connected"_s);
    }

    // Chooses a language and then takes the choice back, checking the hint and the stored defaults
    // each time. With nothing stored, the launch language reads as system.
    void shouldStoreTheLanguageForTheNextStartAndHintAtIt()
    {
        m_scene->install(SampleDay::Morning);
        QVERIFY(open(u"general"_s, u"de"_s));
        auto *model = m_scene->model<SettingsLanguageModel>(u"languageModel"_s);
        QVERIFY(model);
        QCOMPARE(model->launchLanguage(), u"system"_s);

        model->choose(u"en"_s);
        m_scene->settle();
        QVERIFY(model->restartHint());
        QCOMPARE(m_scene->userDefaults().value(u"AppleLanguages"_s).toStringList(), QStringList { u"en"_s });
        QVERIFY(m_scene->find<QQuickItem>(u"restartHint"_s)->isVisible());
        m_scene->grab(u"settings-language-restart"_s);

        // Going back to system removes the key instead of storing a word for it, so the defaults
        // look as if no choice had been made, and the hint goes as well.
        model->choose(u"system"_s);
        m_scene->settle();
        QVERIFY(!model->restartHint());
        QVERIFY(!m_scene->userDefaults().contains(u"AppleLanguages"_s));
    }

    // Uses the model directly on the scene's state, with no view loaded. Ending the sick day must
    // do more than clear the status: the day of recovery has to be recorded too.
    void shouldSwitchTheSickDayThroughTheHealthState()
    {
        m_scene->install(SampleDay::Morning);
        SettingsDailyModel daily;
        daily.setState(&m_scene->state());
        daily.setSick(true);
        QVERIFY(m_scene->state().health().status.isSick());
        daily.setSick(false);
        QVERIFY(!m_scene->state().health().status.isSick());
        QVERIFY(m_scene->state().health().recoveredOn.has_value());
    }

    // The write rule over a state that saves into a temporary folder: every write replans, an
    // equal one too, and a change is in the file after the save's short wait.
    void shouldReplanEveryWriteAndSaveTheChange_data()
    {
        QTest::addColumn<bool>("equal");
        QTest::newRow("changed") << false;
        QTest::newRow("equal") << true;
    }
    void shouldReplanEveryWriteAndSaveTheChange()
    {
        QFETCH(bool, equal);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"state.json"_s);
        JSONStore store(path);
        SimulatedClock clock(berlin().instant(sampleDate(), 9 * 60));
        AppState state(&store, clock, berlin(), {}, CoreTexts::germanDefault, UiTexts {});
        state.saveNow();
        // The changed row adds 5 to whatever the default is, so the new value differs from the old
        // one even if the default is changed later.
        const int before = state.settings().jokerMinutes;
        const QDateTime later = state.now().addSecs(600);
        state.setNow(later);
        // Created after the state has been set up and the time moved, so it counts signals from
        // the write alone.
        QSignalSpy changed(&state, &AppState::settingsChanged);

        // The callback edits the settings in place. In the equal row it leaves them untouched,
        // which is how a write without a difference is made.
        SettingsWrite::change(state, [&](DaySettings &settings) {
            if (!equal)
                settings.jokerMinutes = before + 5;
        });

        // An equal write sends no signal, yet the planner time below must still move on.
        // Replanning therefore cannot hang on settingsChanged.
        QCOMPARE(changed.size(), equal ? 0 : 1);
        QCOMPARE(state.lastPlannerRun(), std::optional<QDateTime>(later));
        const auto saved = [&] {
            QFile file(path);
            // No expected value is negative, so -1 for an unreadable file is taken for "not yet"
            // and polled again.
            if (!file.open(QIODevice::ReadOnly))
                return -1;
            return QJsonDocument::fromJson(file.readAll())
                .object()
                .value(u"settings"_s)
                .toObject()
                .value(u"jokerMinutes"_s)
                .toInt();
        };
        QTRY_COMPARE(saved(), equal ? before : before + 5);
    }
};

} // namespace tst_settingsview

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included at the end for the test to link.
QTEST_MAIN(tst_settingsview::TestSettingsView)
#include "tst_settingsview.moc"
