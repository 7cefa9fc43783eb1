// The view models of the AI, data, notifications and about panes, over a real state on files in
// a temporary home, an in-memory keyring and a private session bus; once also a real keyring on
// that bus.

#include "FakeSecretStore.h"
#include "MessageLog.h"
#include "PrivateKeyring.h"
#include "StateFixture.h"
#include "kit/Texts.h"
#include "llm/LLMProviderConfig.h"
#include "secrets/Keychain.h"
#include "settings/DataSettingsModel.h"
#include "settings/SettingsAIModel.h"
#include "settings/SettingsAboutModel.h"
#include "settings/SettingsNotificationsModel.h"
#include "settings/SettingsServices.h"
#include "settings/SettingsSourcesModel.h"
#include "storage/AutoBackupSettings.h"
#include "storage/DailyBackup.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSettings>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

#include <libical/ical.h>

using namespace Qt::StringLiterals;

namespace tst_settingspanemodels {

using namespace StateFixture;

namespace {

// Account name of the OpenAI key in the store. The tests plant a key under it before a model opens
// and read it back afterwards, while the model itself is addressed by its row name "openAI"; the
// two have to stay paired.
const QString openAIAccount = u"llm-openai"_s;

// Reads one cell of a provider's row as text. An invalid QVariant turns into an empty string,
// which is also how "no error" reads.
QString row(const SettingsAIModel &model, const QString &provider, const QString &role)
{
    return model.providers()->value(provider, role).toString();
}

// True only once a lookup or a save has set the row's badge; an invalid QVariant reads as false.
bool saved(const SettingsAIModel &model, const QString &provider)
{
    return model.providers()->value(provider, u"saved"_s).toBool();
}

// Lists files and folders, hidden ones too, sorted by name, so two listings are equal exactly when
// the names are. A stray dot file in the folder would therefore break a comparison. It sees names
// only, not contents.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

// Each test builds its state first, then the services, then the model, as locals. C++ destroys
// them in reverse, so a model goes before the services and the state whose addresses it was given.
// Keep that order when adding a test.
class TestSettingsPaneModels : public QObject
{
    Q_OBJECT

    std::unique_ptr<Harness> m_harness;
    // Declared before the daily backup, which is built on a reference to it.
    std::unique_ptr<QSettings> m_defaults;
    std::unique_ptr<DailyBackup> m_daily;
    // One object for the whole run. The services get its address, so init() assigns a new value to
    // it and does not create another one.
    FakeSecretStore m_secrets;
    // German, so expected texts such as "0 Routinen" do not depend on the machine's locale.
    Texts m_texts { QLocale(u"de_DE"_s) };
    PrivateKeyring m_keyring;
    // Empty when the real keyring is running; otherwise the reason, which the two tests that need
    // it show as their skip message.
    QString m_keyringFailure;

    // Builds services from the given options. A secret store set by the caller is kept and the
    // fake fills in only when there is none, but the settings, the daily backup, the version and
    // the build are overwritten in each case. The pointers are borrowed: what they point to has to
    // outlive the result.
    std::unique_ptr<SettingsServices> services(SettingsServices::Options options = {})
    {
        if (!options.secrets)
            options.secrets = &m_secrets;
        options.defaults = m_defaults.get();
        options.dailyBackup = m_daily.get();
        options.version = u"1.4.0"_s;
        options.build = u"77"_s;
        return std::make_unique<SettingsServices>(std::move(options));
    }

    // Wires an AI model to a state and services that the caller keeps. The fake store has to be
    // prepared before this call, since opening the model is what asks it for the keys.
    std::unique_ptr<SettingsAIModel> aiModel(AppState &state, SettingsServices &with)
    {
        auto model = std::make_unique<SettingsAIModel>();
        model->setState(&state);
        model->setServices(&with);
        return model;
    }

    // Passes in the same texts the tests use for their expected messages, so an alert can be
    // compared with m_texts.L() word for word.
    std::unique_ptr<DataSettingsModel> dataModel(AppState &state, SettingsServices &with)
    {
        auto model = std::make_unique<DataSettingsModel>();
        model->setTexts(&m_texts);
        model->setState(&state);
        model->setServices(&with);
        return model;
    }

private Q_SLOTS:
    // Qt Test calls this once, before the first test. A keyring that is not installed or does not
    // start fails nothing here: the reason is kept and only the tests with a real keyring are
    // skipped.
    void initTestCase()
    {
        // First, before anything opens the session bus: the keyring's bus becomes this process's.
        m_keyringFailure
            = PrivateKeyring::program().isEmpty() ? u"gnome-keyring-daemon is not installed"_s : m_keyring.start();
    }

    // Runs before every test and before every data row, so rows share neither files nor settings
    // nor stored keys.
    void init()
    {
        // First, because the settings file lies in the home that the harness provides.
        m_harness = std::make_unique<Harness>();
        m_defaults = std::make_unique<QSettings>(m_harness->path(u"defaults.ini"_s), QSettings::IniFormat);
        m_daily = std::make_unique<DailyBackup>(*m_defaults, true, u"1.4.0"_s);
        // Drops the items, failures and held answers that the row before may have left.
        m_secrets = FakeSecretStore();
        m_texts.setLanguage(u"de"_s);
    }
    // Runs after a failed row too. Held lookups are let go first, then the owners are torn down in
    // dependency order: the daily backup before the settings it refers to, and the settings before
    // the home, since QSettings still writes unsaved values to its file when it is destroyed.
    void cleanup()
    {
        m_secrets.release();
        m_daily.reset();
        m_defaults.reset();
        m_harness.reset();
    }

    // ---- AI pane ---------------------------------------------------------------------------

    void shouldShowAndChangeKeysByTheKeyringsAnswers_data()
    {
        // Qt Test calls the function ending in _data first and then runs the test once for each
        // row. QFETCH finds a column by name and exact type, which is why texts are written as
        // QString literals and not as plain C strings.
        QTest::addColumn<bool>("stored"); // a key is in the keyring when the pane opens
        QTest::addColumn<bool>("lookupFails");
        QTest::addColumn<QString>("action"); // "", "save", "remove"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("callFails"); // the save or removal fails in the keyring
        QTest::addColumn<bool>("savedAfter");
        // Holds the name of the action that failed, not the keyring's own message; empty for no
        // error.
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("keyringAfter"); // the account's value; "-" for none
        QTest::newRow("a stored key shows as saved")
            << true << false << u""_s << u""_s << false << true << u""_s << u"old"_s;
        QTest::newRow("no key") << false << false << u""_s << u""_s << false << false << u""_s << u"-"_s;
        // The key stays in the store, yet the badge is off and the error empty: only a save or a
        // removal reports an error on the row.
        QTest::newRow("a failed lookup reads as no key")
            << true << true << u""_s << u""_s << false << false << u""_s << u"old"_s;
        // Spaces, tabs and line breaks around the key are cut off: " \n sk-new \t" is stored as
        // "sk-new".
        QTest::newRow("save, trimmed") << false << false << u"save"_s << u" \n sk-new \t"_s << false << true << u""_s
                                       << u"sk-new"_s;
        QTest::newRow("only spaces: nothing")
            << false << false << u"save"_s << u"   "_s << false << false << u""_s << u"-"_s;
        // With a key already stored, blank input does not count as a removal: the badge and the
        // old key both stay.
        QTest::newRow("only line breaks: nothing")
            << true << false << u"save"_s << u"\n\n"_s << false << true << u""_s << u"old"_s;
        // The bell character sits inside the text, so trimming cannot take it away. No failure is
        // injected in this row, and the error still has to appear with nothing stored.
        QTest::newRow("a control character is refused")
            << false << false << u"save"_s << u"sk\a1"_s << false << false << u"save"_s << u"-"_s;
        // The badge tells whether a key is in the keyring, not whether the last save worked; the
        // old key is still there, so it stays on beside the error.
        QTest::newRow("a failed save keeps the badge")
            << true << false << u"save"_s << u"sk-x"_s << true << true << u"save"_s << u"old"_s;
        QTest::newRow("remove") << true << false << u"remove"_s << u""_s << false << false << u""_s << u"-"_s;
        QTest::newRow("a failed removal keeps the key and says so")
            << true << false << u"remove"_s << u""_s << true << true << u"remove"_s << u"old"_s;
    }
    void shouldShowAndChangeKeysByTheKeyringsAnswers()
    {
        QFETCH(bool, stored);
        QFETCH(bool, lookupFails);
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(bool, callFails);
        QFETCH(bool, savedAfter);
        QFETCH(QString, error);
        QFETCH(QString, keyringAfter);
        if (stored)
            m_secrets.items.insert(openAIAccount, u"old"_s);
        const SecretStore::Failure failure { 9, u"locked"_s };
        // Set before the model opens, so that its first lookup meets the failure.
        if (lookupFails)
            m_secrets.failure = failure;
        auto state = m_harness->settled();
        auto with = services();
        // In place before the model exists, so messages from opening it are caught as well.
        MessageLog log;
        auto model = aiModel(*state, *with);
        // Cleared at once, so the failure hits the lookup alone and not the save or removal that
        // follows.
        m_secrets.failure.reset();
        // Created after opening, so it counts only what the action below sends. The underscore
        // keeps the name apart from the fetched column.
        QSignalSpy stored_(model.get(), &SettingsAIModel::keyStored);

        // The fake has a separate failure for removals. Setting both lets one column serve both
        // actions.
        if (callFails) {
            m_secrets.failure = failure;
            m_secrets.removeFailure = failure;
        }
        if (action == u"save"_s)
            model->save(u"openAI"_s, typed);
        else if (action == u"remove"_s)
            model->remove(u"openAI"_s);

        // The answer may come through the event loop, so this polls while events are processed
        // instead of comparing once.
        QTRY_COMPARE(saved(*model, u"openAI"_s), savedAfter);
        QCOMPARE(row(*model, u"openAI"_s, u"error"_s), error);
        QCOMPARE(m_secrets.items.value(openAIAccount, u"-"_s), keyringAfter);
        // Expects one signal when a new key reached the store. Among the rows only the trimmed
        // save ends with "sk-new" and gives 1; "old" and "-" give 0.
        QCOMPARE(stored_.count(), keyringAfter.startsWith(u"sk-"_s) ? 1 : 0);
        // The key never reaches a log line.
        QVERIFY(MessageLog::linesContaining(u"sk-"_s).isEmpty());
    }

    void shouldLetASaveOrRemovalWinOverALateLookup_data()
    {
        // Both rows let two answers cross: the lookup was asked first but answers last, and it
        // says the opposite of what the user has just done.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("savedAfter");
        QTest::newRow("save") << u"save"_s << true;
        QTest::newRow("remove") << u"remove"_s << false;
    }
    void shouldLetASaveOrRemovalWinOverALateLookup()
    {
        QFETCH(QString, action);
        QFETCH(bool, savedAfter);
        m_secrets.items.insert(openAIAccount, action == u"save"_s ? QString() : u"old"_s);
        auto state = m_harness->settled();
        auto with = services();
        // Set before the model opens, so its first lookup is parked until release() is called.
        m_secrets.holding = true;
        auto model = aiModel(*state, *with);

        if (action == u"save"_s) {
            model->save(u"openAI"_s, u"sk-new"_s);
            m_secrets.items.remove(openAIAccount); // the held lookup will answer "no key"
        } else {
            model->remove(u"openAI"_s);
            m_secrets.items.insert(openAIAccount, u"old"_s); // the held lookup will answer "saved"
        }
        // Compared without waiting: the badge has to follow the save or removal while the older
        // lookup is still open.
        QCOMPARE(saved(*model, u"openAI"_s), savedAfter);
        m_secrets.release();
        // Gives the late answer the chance to be delivered. Without this the next check could pass
        // merely because the answer had not arrived yet.
        QCoreApplication::processEvents();

        QCOMPARE(saved(*model, u"openAI"_s), savedAfter);
    }

    void shouldLeaveRowsAndModelsThatWentAlone()
    {
        m_secrets.items.insert(openAIAccount, u"old"_s);
        auto state = m_harness->settled();
        auto with = services();
        // Parks the first lookups of both models, so that a row and a whole model can vanish while
        // their answers are outstanding.
        m_secrets.holding = true;
        auto model = aiModel(*state, *with);
        auto closing = aiModel(*state, *with);

        // The settings are changed on a copy and handed back as a whole.
        DaySettings settings = state->settings();
        settings.providerOrder.removeAll(LLMProvider::OpenAI);
        state->setSettings(settings);
        closing.reset();
        m_secrets.release(); // the answers find one row gone and one model gone
        model->refresh();

        QVERIFY(!model->providers()->keys().contains(u"openAI"_s));
        // With one provider taken out of the order three rows are left; the late answer must not
        // bring the fourth back.
        QCOMPARE(model->providers()->count(), 3);
    }

    void shouldSaveReadAndRemoveAKeyInARealKeyring()
    {
        if (!m_keyringFailure.isEmpty())
            QSKIP(qPrintable(m_keyringFailure));
        // Declared before the services, which borrow its address, so it is destroyed after them.
        Keychain keychain;
        SettingsServices::Options options;
        options.secrets = &keychain;
        auto state = m_harness->settled();
        auto with = services(options);
        MessageLog log;
        auto model = aiModel(*state, *with);

        model->save(u"openAI"_s, u"sk-real-one"_s);
        QTRY_VERIFY(saved(*model, u"openAI"_s));
        // A second model knows nothing of the save made through the first, so its badge can only
        // come from a lookup in the keyring.
        auto reopened = aiModel(*state, *with);
        QTRY_VERIFY(saved(*reopened, u"openAI"_s));
        // Runs the coroutine to its end while events go on being processed, then reads what the
        // keyring itself holds.
        QCOMPARE(QCoro::waitFor(keychain.lookup(openAIAccount)).secret, u"sk-real-one"_s);
        model->remove(u"openAI"_s);
        QTRY_VERIFY(!saved(*model, u"openAI"_s));

        const auto gone = QCoro::waitFor(keychain.lookup(openAIAccount));
        // Neither a secret nor a failure: a missing key is an ordinary answer and is kept apart
        // from a keyring that could not be asked.
        QVERIFY(!gone.secret);
        QVERIFY(!gone.failure);
        QCOMPARE(row(*model, u"openAI"_s, u"error"_s), QString());
        QVERIFY(MessageLog::linesContaining(u"sk-real"_s).isEmpty());
    }

    void shouldMoveProvidersAndSetTheIntervalAndModels()
    {
        auto state = m_harness->settled();
        auto with = services();
        auto model = aiModel(*state, *with);
        // A copy taken before the move, to compare the new order against.
        const QList<LLMProvider> before = state->settings().providerOrder;

        // Takes a row and an offset: row 1 moved by -1 changes places with row 0, so A, B becomes
        // B, A. The next call would aim at row -1 and has to leave that result alone.
        model->move(1, -1);
        model->move(0, -1); // outside: ignored
        model->setInterval(15);
        // Unlike a key, a model name is not trimmed: the single space is stored and shown as
        // typed, and the default name stays available in a role of its own.
        model->setModel(u"gemini"_s, u" "_s);
        model->refresh();

        QCOMPARE(state->settings().providerOrder.value(0), before.value(1));
        QCOMPARE(state->settings().providerOrder.value(1), before.value(0));
        QCOMPARE(model->providers()->value(Json::rawValue(before.value(1)), u"position"_s).toInt(), 0);
        QCOMPARE(state->settings().plannerIntervalMinutes, 15);
        QCOMPARE(model->interval(), 15);
        // The order and the interval belong to the state, which writes them later. The model name
        // goes to the settings file instead and can be read there at once.
        QVERIFY(state->savePending());
        QCOMPARE(m_defaults->value(u"llm.model.gemini"_s).toString(), u" "_s);
        QCOMPARE(row(*model, u"gemini"_s, u"modelName"_s), u" "_s);
        QCOMPARE(row(*model, u"gemini"_s, u"defaultModel"_s), u"gemini-2.5-flash"_s);
    }

    // ---- Data pane -------------------------------------------------------------------------

    void shouldExportAndImportABackupThroughTheState()
    {
        auto state = m_harness->settled();
        StoredState doc = state->snapshot();
        // Three values tell the steps apart: 30 is exported, 60 is set afterwards, and a final 30
        // can only have come out of the backup file.
        doc.settings.plannerIntervalMinutes = 30;
        state->commit(doc, true);
        state->saveNow();
        auto with = services();
        auto model = dataModel(*state, *with);
        const QString file = m_harness->path(u"out/Sicherung.kolvexa"_s);
        QSignalSpy alerts(model.get(), &DataSettingsModel::alert);
        QSignalSpy confirmations(model.get(), &DataSettingsModel::confirmationWanted);

        model->exportBackup(QUrl::fromLocalFile(file));
        doc.settings.plannerIntervalMinutes = 60;
        state->commit(doc, true);
        model->readBackup(QUrl::fromLocalFile(file));
        // Reading a backup only prepares the import and asks; the state is replaced by
        // confirmImport().
        QCOMPARE(confirmations.count(), 1);
        QVERIFY(model->confirmSummary().contains(u"0 Routinen"_s));
        model->confirmImport();

        QCOMPARE(alerts.count(), 0);
        QCOMPARE(state->settings().plannerIntervalMinutes, 30);
        // The import leaves a copy beside the state file. The filter keeps the names that contain
        // the prefix, and exactly one is expected.
        const QStringList safety
            = entries(QFileInfo(m_harness->statePath()).absolutePath()).filter(QString(Backup::safetyCopyPrefix));
        QCOMPARE(safety.size(), 1);
    }

    void shouldRefuseBackupsItCannotReadAndChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // "<folder>" for a folder
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("arguments");
        // Versions 2 and 0 are both refused but with different messages, and the number found in
        // the file is passed on as the argument of the text.
        QTest::newRow("newer") << QByteArray("{\"formatVersion\":2,\"state\":{}}") << u"data.error.newer"_s
                               << QVariantList { 2 };
        QTest::newRow("unknown") << QByteArray("{\"formatVersion\":0,\"state\":{}}") << u"data.error.unknown"_s
                                 << QVariantList { 0 };
        // One byte over the limit. The bytes are only spaces and so no valid backup either, which
        // shows that the size is reported ahead of the damage.
        QTest::newRow("too large") << QByteArray(Backup::maximumSize + 1, ' ') << u"data.error.tooLarge"_s
                                   << QVariantList {};
        // Breaks off in the middle of a key, like a file that was only partly copied.
        QTest::newRow("truncated") << QByteArray("{\"formatVersion\":1,\"appVersion\":\"1\",\"crea")
                                   << u"data.error.damaged"_s << QVariantList {};
        // Well-formed JSON but without a format version: reported as damaged, not as an unknown
        // version.
        QTest::newRow("not a backup") << QByteArray("{\"routines\":[]}") << u"data.error.damaged"_s << QVariantList {};
        QTest::newRow("a folder") << QByteArray("<folder>") << u"data.error.damaged"_s << QVariantList {};
    }
    void shouldRefuseBackupsItCannotReadAndChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        QFETCH(QVariantList, arguments);
        auto state = m_harness->settled();
        auto with = services();
        auto model = dataModel(*state, *with);
        const QString file = m_harness->path(u"in/backup.kolvexa"_s);
        // The marker stands for a folder at the path where a file is expected, something that no
        // file content could express.
        if (bytes == "<folder>")
            QDir().mkpath(file);
        else
            writeAll(file, bytes);
        // The state in memory, the names in the data folder and the bytes of the state file are
        // recorded separately. Names alone would miss a file rewritten in place.
        const StoredState before = state->snapshot();
        const QString dataFolder = QFileInfo(m_harness->statePath()).absolutePath();
        const QStringList filesBefore = entries(dataFolder);
        const QByteArray stateBytes = readAll(m_harness->statePath());
        QSignalSpy alerts(model.get(), &DataSettingsModel::alert);
        QSignalSpy confirmations(model.get(), &DataSettingsModel::confirmationWanted);

        model->readBackup(QUrl::fromLocalFile(file));
        model->confirmImport(); // nothing is waiting

        QCOMPARE(alerts.count(), 1);
        // The first argument of the only alert is the finished text in the pane's language, with
        // the version number filled in where there is one.
        QCOMPARE(alerts.at(0).at(0).toString(), m_texts.L(key, arguments));
        QCOMPARE(confirmations.count(), 0);
        QCOMPARE(state->snapshot(), before);
        QCOMPARE(entries(dataFolder), filesBefore);
        QCOMPARE(readAll(m_harness->statePath()), stateBytes);
    }

    void shouldWriteNoSafetyCopyWhenTheImportIsCancelled()
    {
        auto state = m_harness->settled();
        auto with = services();
        auto model = dataModel(*state, *with);
        const QString file = m_harness->path(u"Sicherung.kolvexa"_s);
        model->exportBackup(QUrl::fromLocalFile(file));
        const QString dataFolder = QFileInfo(m_harness->statePath()).absolutePath();
        // Listed after the export, so the backup file itself cannot count as a change.
        const QStringList filesBefore = entries(dataFolder);

        model->readBackup(QUrl::fromLocalFile(file));
        // The file is valid, so an import really is waiting here. Cancelling drops it, and the
        // confirmation after it finds nothing to do.
        model->cancelImport();
        model->confirmImport();

        QCOMPARE(entries(dataFolder), filesBefore);
    }

    void shouldAskForAFolderBeforeSwitchingTheDailyBackupOn()
    {
        auto state = m_harness->settled();
        auto with = services();
        auto model = dataModel(*state, *with);
        QSignalSpy wanted(model.get(), &DataSettingsModel::folderWanted);
        const QString folder = m_harness->path(u"Sicherungen"_s);
        QDir().mkpath(folder);

        // No folder is stored yet, so switching on only asks for one. Until a folder is chosen
        // nothing is written, and cancelling leaves both settings absent, not merely false.
        model->setDaily(true);
        QCOMPARE(wanted.count(), 1);
        model->folderChoiceCancelled();
        QVERIFY(!model->dailyOn());
        QVERIFY(!m_defaults->contains(AutoBackupSettings::enabledKey));
        QVERIFY(!m_defaults->contains(AutoBackupSettings::folderKey));

        model->setDaily(true);
        // Completes the switch that was waiting for a folder: this one call stores the folder and
        // turns the backup on.
        model->chooseFolder(QUrl::fromLocalFile(folder));
        QVERIFY(model->dailyOn());
        QCOMPARE(m_defaults->value(AutoBackupSettings::folderKey).toString(), folder);
        QCOMPARE(m_defaults->value(AutoBackupSettings::enabledKey).toBool(), true);
        // Switched on, the daily backup runs at once.
        QCOMPARE(entries(folder).size(), 1);

        // Switching off keeps the folder. The count of requests is 2 by now, one for each earlier
        // attempt, and it has to stay 2 when the backup is switched on again.
        model->setDaily(false);
        QCOMPARE(m_defaults->value(AutoBackupSettings::enabledKey).toBool(), false);
        QCOMPARE(m_defaults->value(AutoBackupSettings::folderKey).toString(), folder);
        model->setDaily(true);
        QCOMPARE(wanted.count(), 2); // the stored folder is used without asking again
    }

    void shouldShowAFailedDailyBackupUntilTheSettingsChange()
    {
        auto state = m_harness->settled();
        auto with = services();
        auto model = dataModel(*state, *with);
        // A file where the folder should be: the backup cannot be written.
        const QString blocked = m_harness->path(u"blocked"_s);
        writeAll(blocked, "x");
        // Announces one warning with any text. Qt Test keeps it out of the output and fails the
        // test if no such warning comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_s));

        // The folder is chosen first, so switching on has one to use and tries the backup instead
        // of asking.
        model->chooseFolder(QUrl::fromLocalFile(blocked));
        model->setDaily(true);

        QVERIFY(model->dailyFailed());
    }

    void shouldDisableWhatSampleDataAndADryRunCannotDo()
    {
        auto withStore = m_harness->settled();
        // A state without a file store, which is how sample data runs.
        auto sample = m_harness->make({}, false);
        SettingsServices::Options dry;
        dry.dryRun = true;
        auto normal = services();
        auto dryRun = services(dry);

        // The daily backup needs both a file store and a normal run. A dry run still has its file
        // store, so the two properties are checked separately.
        QVERIFY(dataModel(*withStore, *normal)->dailyAvailable());
        QVERIFY(dataModel(*withStore, *dryRun)->hasFileStore());
        QVERIFY(!dataModel(*withStore, *dryRun)->dailyAvailable());
        QVERIFY(!dataModel(*sample, *normal)->hasFileStore());
        QVERIFY(!dataModel(*sample, *normal)->dailyAvailable());
    }

    void shouldExportTheDayAsACalendarThatLibicalReads()
    {
        StoredState doc;
        PlanItem item;
        item.id = u"focus-1"_s;
        item.title = u"Angebot schreiben"_s;
        item.category = Category::Focus;
        item.start = m_harness->day.at(u"10:00"_s);
        item.duration = 3600;
        doc.plan.items = { item };
        auto state = m_harness->make();
        // The plan carries the harness's own day, the same key that appears in the exported file's
        // name.
        doc.plan.day = m_harness->day.key();
        state->setSnapshot(doc);
        auto with = services();
        auto model = dataModel(*state, *with);
        const QString file = m_harness->path(model->calendarName());

        model->exportCalendar(QUrl::fromLocalFile(file));

        const QByteArray text = readAll(file);
        // Parsed by libical and not compared as text, so line folding and the order of properties
        // do not matter.
        icalcomponent *calendar = icalparser_parse_string(text.constData());
        QVERIFY(calendar);
        // The event still belongs to the calendar, and so do the strings read from it. They are
        // copied into QString first, and then only the calendar is freed.
        icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
        QVERIFY(event);
        QCOMPARE(QString::fromUtf8(icalcomponent_get_summary(event)), item.title);
        // The description carries the category's name in the pane's language.
        QCOMPARE(QString::fromUtf8(icalcomponent_get_description(event)), m_texts.L(u"category.focus"_s));
        icalcomponent_free(calendar);
        QCOMPARE(model->calendarName(), u"Mirelo-"_s + m_harness->day.key() + u".ics"_s);
    }

    // ---- Notifications pane ----------------------------------------------------------------

    void shouldFollowTheNotificationServiceOnTheBus()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        const QString name = u"org.freedesktop.Notifications"_s;
        // If the bus can start a daemon for this name, "off" is not a dependable result, so the
        // test steps aside.
        if (bus.interface()->activatableServiceNames().value().contains(name))
            QSKIP("this bus can start a notification daemon");
        auto with = services();
        SettingsNotificationsModel model;
        // Before it has services the model has not looked at the bus, and it says so instead of
        // claiming "off".
        QCOMPARE(model.status(), u"notAsked"_s);
        model.setServices(with.get());

        QTRY_COMPARE(model.status(), u"off"_s);
        // The test process takes the name itself. The model has to notice the new owner, and later
        // its loss, without being asked again.
        QVERIFY(bus.registerService(name)); // a daemon takes the name
        QTRY_COMPARE(model.status(), u"on"_s);
        QVERIFY(bus.unregisterService(name));
        QTRY_COMPARE(model.status(), u"off"_s);
    }

    void shouldStartTheDesktopsNotificationSettingsWhereInstalled()
    {
        // A small script named like the real program stands first in PATH. It writes each argument
        // it gets on a line of its own, so the test can see what was started without opening any
        // window.
        QTemporaryDir bin;
        const QString record = bin.filePath(u"arguments"_s);
        const QString program = bin.filePath(u"gnome-control-center"_s);
        writeAll(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + "'\n");
        // Without the execute permission the script would not be found as a program.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
        SettingsServices::Options gnome;
        gnome.currentDesktops = u"GNOME"_s;
        auto withGnome = services(gnome);
        // The same program is on PATH for this model too, so only the desktop's name makes the
        // difference.
        SettingsServices::Options kde;
        kde.currentDesktops = u"KDE"_s;
        auto withKDE = services(kde);
        SettingsNotificationsModel model;
        SettingsNotificationsModel elsewhere;

        model.setServices(withGnome.get());
        elsewhere.setServices(withKDE.get());
        model.openSettings();

        QVERIFY(model.canOpenSettings());
        QVERIFY(!elsewhere.canOpenSettings());
        // The script runs as a separate process, so its record is polled for. The exact match also
        // rules out further arguments.
        QTRY_COMPARE(readAll(record), QByteArray("notifications\n"));
        // The environment belongs to the whole process, so the old PATH is put back for the tests
        // that follow.
        qputenv("PATH", path);
    }

    // ---- About pane ------------------------------------------------------------------------

    void shouldReportTheInstallationWithoutLinks()
    {
        auto state = m_harness->settled();
        auto with = services();
        SettingsAboutModel model;
        model.setState(state.get());
        model.setServices(with.get());

        // Gathers the facts, so it comes before the checks on them.
        model.collect();

        // These services are given no links, so there are none to list and nowhere to send a
        // report.
        QCOMPARE(model.links()->count(), 0);
        QVERIFY(!model.canSend());
        QCOMPARE(model.version(), u"1.4.0"_s);
        QCOMPARE(model.facts().build, u"77"_s);
        // The architecture the process runs on, not a fixed one.
        QCOMPARE(model.facts().architecture, QSysInfo::currentCpuArchitecture());
        QVERIFY(model.report().contains(u"1.4.0"_s));
    }

    // ---- Sources pane ----------------------------------------------------------------------

    // Runs last: it stops the keyring.
    void shouldKeepTheTokenInARealKeyringAndFailVisiblyWithoutIt()
    {
        // Qt Test runs the slots in the order they are declared, so a test that needs the keyring
        // has to be placed above this one.
        if (!m_keyringFailure.isEmpty())
            QSKIP(qPrintable(m_keyringFailure));
        Keychain keychain;
        SettingsServices::Options options;
        options.secrets = &keychain;
        auto with = services(options);
        MessageLog log;
        SettingsSourcesModel model;
        model.setServices(with.get());

        // The token is trimmed like a key: " tok-real " is stored as "tok-real".
        model.saveToken(u" tok-real "_s);
        QTRY_VERIFY(model.tokenSaved());
        QCOMPARE(QCoro::waitFor(keychain.lookup(u"yarvo-token"_s)).secret, u"tok-real"_s);
        model.removeToken();
        QTRY_VERIFY(!model.tokenSaved());
        QVERIFY(!QCoro::waitFor(keychain.lookup(u"yarvo-token"_s)).secret);
        // Leaves a token in the keyring, so the removal after the stop has something it fails to
        // remove.
        model.saveToken(u"tok-kept"_s);
        QTRY_VERIFY(model.tokenSaved());

        m_keyring.stop();
        // Waits until the service's name has left the bus; until then a call might still find the
        // keyring.
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QString::fromLatin1(PrivateKeyring::serviceName)));
        model.removeToken();
        QTRY_COMPARE(model.tokenError(), u"remove"_s);
        // A removal that failed does not show the token is gone, so it still counts as saved. The
        // failed save below is treated alike, and its error takes the place of "remove".
        QVERIFY(model.tokenSaved());
        model.saveToken(u"tok-lost"_s);
        QTRY_COMPARE(model.tokenError(), u"save"_s);
        QVERIFY(model.tokenSaved());
        // The shared start "tok-" covers all three tokens of this test but does not occur in the
        // account name, which may be logged.
        QVERIFY(MessageLog::linesContaining(u"tok-"_s).isEmpty());
    }
};

} // namespace tst_settingspanemodels

// Supplies main() with an application object, which the event loop and the bus need. The moc file
// is included below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(tst_settingspanemodels::TestSettingsPaneModels)
#include "tst_settingspanemodels.moc"
