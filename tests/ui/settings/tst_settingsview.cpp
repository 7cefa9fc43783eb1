#include "DayWindowFixture.h"
#include "settings/SettingsPanes.h"
#include "settings/SettingsViewModel.h"
#include "settings/SettingsWrite.h"
#include "storage/JSONStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace DayWindowFixture;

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
