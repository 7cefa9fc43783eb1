#include "DayWindowFixture.h"
#include "FakeWindowSystem.h"
#include "settings/SettingsBlockedAppsModel.h"
#include "settings/SettingsDailyModel.h"
#include "settings/SettingsLanguageModel.h"
#include "settings/SettingsNumbersModel.h"
#include "settings/SettingsPanes.h"
#include "settings/SettingsViewModel.h"
#include "settings/SettingsWrite.h"
#include "storage/JSONStore.h"
#include "support/AppIdAliases.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace DayWindowFixture;

namespace {

// Installed applications by identifier, with a name each.
class Applications : public ApplicationDirectory
{
public:
    QMap<QString, QString> names;

    std::optional<InstalledApplication> find(const QString &appId, const QString &) const override
    {
        for (const QString &id : AppIdAliases::linuxIds(appId))
            if (names.contains(id))
                return InstalledApplication { id, names.value(id), {} };
        return std::nullopt;
    }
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

    SettingsViewModel *open(const QString &section, const QString &language)
    {
        m_scene->texts().setLanguage(language);
        m_scene->windowModel().setSettingsSectionName(section);
        if (!m_scene->showQml("import Kolvexa.Settings\nSettingsView {}\n", { 1280, 860 }))
            return nullptr;
        return m_scene->model<SettingsViewModel>(u"settingsViewModel"_s);
    }

private Q_SLOTS:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void init() { m_scene = std::make_unique<DayWindowScene>(); }
    void cleanup() { m_scene.reset(); }

    void shouldShowEverySectionWithItsPanes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("section");
        for (const QString &language : { u"de"_s, u"en"_s })
            for (const SettingsSection section : SettingsPanes::sections())
                QTest::addRow("%s %s", qPrintable(language), qPrintable(Json::rawValue(section)))
                    << language << Json::rawValue(section);
    }
    void shouldShowEverySectionWithItsPanes()
    {
        QFETCH(QString, language);
        QFETCH(QString, section);
        m_scene->install(SampleDay::Morning);
        SettingsViewModel *model = open(section, language);
        QVERIFY(model);
        QCOMPARE(model->section(), section);
        const QString heading = m_scene->texts().L(u"settings.section."_s + section);
        QVERIFY2(heading != u"settings.section."_s + section, "every section has a name");
        QCOMPARE(m_scene->find<QQuickItem>(u"settingsHeading"_s)->property("text").toString(), heading);
        QCOMPARE(model->sections()->keys().size(), 11);
        for (const SettingsPane &pane : SettingsPanes::of(*Json::fromRawValue<SettingsSection>(section))) {
            auto *place = m_scene->find<QQuickItem>(u"pane_"_s + pane.name);
            QVERIFY2(place, qPrintable(pane.name));
            auto *item = place->property("item").value<QQuickItem *>();
            QVERIFY2(item, qPrintable(pane.name));
            QCOMPARE(QString::fromLatin1(item->metaObject()->className()).startsWith(u"SettingsPendingCard"_s),
                pane.view.isEmpty());
        }
        m_scene->grab(u"settings-%1-%2"_s.arg(section, language));
    }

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
        QVERIFY(!m_scene->find<QQuickItem>(u"pane_language"_s));
        // A name that is no section changes nothing.
        m_scene->windowModel().setSettingsSectionName(u"nowhere"_s);
        QCOMPARE(model->section(), u"sources"_s);
    }

    void shouldOfferAppsByNameWithoutOursOrListedOnes()
    {
        Applications apps;
        apps.names = { { u"beta"_s, u"beta"_s }, { u"alpha.App"_s, u"Alpha"_s }, { u"code"_s, u"Visual Studio Code"_s },
            { u"com.zelmo.kolvexa"_s, u"Kolvexa"_s }, { u"zed"_s, u"Zed"_s } };
        FakeWindowSystem windows;
        windows.running = { u"zed"_s, u"beta"_s, u"com.zelmo.kolvexa"_s, u"alpha.App"_s, u"code"_s };
        m_scene->applications = &apps;
        m_scene->windowSystem = &windows;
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

        model->add(u"code"_s);
        model->add(u"com.zelmo.kolvexa"_s);
        model->add(u"zed"_s);
        m_scene->settle();
        QCOMPARE(m_scene->state().settings().blockedBundleIDs, (QStringList { u"com.microsoft.VSCode"_s, u"zed"_s }));
        QCOMPARE(idsOf(model->running()), (QStringList { u"alpha.App"_s, u"beta"_s }));
        QCOMPARE(model->rows()->keys(), (QStringList { u"com.microsoft.VSCode"_s, u"zed"_s }));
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
        for (const auto &[field, value] :
            std::initializer_list<std::pair<QString, QVariant>> { { u"wakeDefault"_s, 420 }, { u"workStart"_s, 540 },
                { u"workEnd"_s, 960 }, { u"sleepDefault"_s, 1380 }, { u"overlaySeconds"_s, 12.5 },
                { u"bannerMinutesBefore"_s, 0 }, { u"hardMode"_s, false }, { u"sittingLimitMinutes"_s, 45 },
                { u"jokersPerDay"_s, 0 }, { u"jokerMinutes"_s, 60 }, { u"postponeLimit"_s, 10 } })
            QTest::newRow(qPrintable(field)) << field << value;
        QTest::newRow("dailyCheckIn") << u"dailyCheckIn"_s << QVariant(false);
        QTest::newRow("workdays") << u"workdays"_s << QVariant(QVariantList {});
        QTest::newRow("lockCodingTools") << u"lockCodingTools"_s << QVariant(false);
        QTest::newRow("language") << u"language"_s << QVariant(u"en"_s);
    }
    void shouldReplanAndSaveEveryControl()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"state.json"_s);
        JSONStore store(path);
        SimulatedClock clock(berlin().instant(sampleDate(), 9 * 60));
        AppState state(&store, clock, berlin(), {}, CoreTexts::germanDefault, UiTexts {});
        state.saveNow();
        const QDateTime later = state.now().addSecs(600);
        state.setNow(later);
        QSettings defaults(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat);

        SettingsNumbersModel numbers;
        SettingsDailyModel daily;
        SettingsBlockedAppsModel blocked;
        SettingsLanguageModel language;
        language.setUserDefaults(&defaults);
        for (SettingsPaneModel *model :
            std::initializer_list<SettingsPaneModel *> { &numbers, &daily, &blocked, &language })
            model->setState(&state);
        if (field == u"dailyCheckIn"_s)
            daily.setDailyCheckIn(value.toBool());
        else if (field == u"workdays"_s)
            daily.setWorkdays(value.toList());
        else if (field == u"lockCodingTools"_s)
            blocked.setLockCodingTools(value.toBool());
        else if (field == u"language"_s)
            language.choose(value.toString());
        else
            numbers.set(field, value);

        QCOMPARE(state.lastPlannerRun(), std::optional<QDateTime>(later));
        const QJsonValue expected = field == u"overlaySeconds"_s ? QJsonValue(13) : QJsonValue::fromVariant(value);
        const auto saved = [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return QJsonValue();
            return QJsonDocument::fromJson(file.readAll()).object().value(u"settings"_s).toObject().value(field);
        };
        QTRY_COMPARE(saved(), expected);
        if (field == u"language"_s)
            QCOMPARE(defaults.value(u"AppleLanguages"_s).toStringList(), QStringList { u"en"_s });
    }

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

        model->choose(u"system"_s);
        m_scene->settle();
        QVERIFY(!model->restartHint());
        QVERIFY(!m_scene->userDefaults().contains(u"AppleLanguages"_s));
    }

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
        const int before = state.settings().jokerMinutes;
        const QDateTime later = state.now().addSecs(600);
        state.setNow(later);
        QSignalSpy changed(&state, &AppState::settingsChanged);

        SettingsWrite::change(state, [&](DaySettings &settings) {
            if (!equal)
                settings.jokerMinutes = before + 5;
        });

        QCOMPARE(changed.size(), equal ? 0 : 1);
        QCOMPARE(state.lastPlannerRun(), std::optional<QDateTime>(later));
        const auto saved = [&] {
            QFile file(path);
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

QTEST_MAIN(TestSettingsView)
#include "tst_settingsview.moc"
