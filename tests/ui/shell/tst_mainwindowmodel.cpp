#include "shell/MainWindowModel.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_mainwindowmodel {

namespace {

struct Defaults
{
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings { std::make_unique<QSettings>(
        dir.filePath(u"defaults.ini"_s), QSettings::IniFormat) };
};

} // namespace

class TestMainWindowModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldStartOnTodayWithNothingOpen()
    {
        Defaults defaults;
        const MainWindowModel model(defaults.settings.get(), false);
        QCOMPARE(model.pane(), DayView::Destination::Today);
        QCOMPARE(model.eventDetailsID(), std::nullopt);
        QCOMPARE(model.settingsSection(), SettingsSection::General);
        QVERIFY(!model.bugReportOpen());
        QCOMPARE(model.sourceInfo(), std::nullopt);
    }

    void shouldNotifyOnlyRealChanges()
    {
        // given
        Defaults defaults;
        MainWindowModel model(defaults.settings.get(), false);
        QSignalSpy pane(&model, &MainWindowModel::paneChanged);
        QSignalSpy details(&model, &MainWindowModel::eventDetailsIDChanged);
        QSignalSpy source(&model, &MainWindowModel::sourceInfoChanged);
        // when
        model.setPane(DayView::Destination::Today);
        model.setPane(DayView::Destination::Week);
        model.setPane(DayView::Destination::Week);
        model.setEventDetailsID(std::nullopt);
        model.setEventDetailsID(u"gym"_s);
        model.setEventDetailsID(u"gym"_s);
        model.setSourceInfo(ItemSource::Yarvo);
        model.setSourceInfo(ItemSource::Yarvo);
        // then
        QCOMPARE(pane.size(), 1);
        QCOMPARE(details.size(), 1);
        QCOMPARE(source.size(), 1);
    }

    void shouldIgnoreUnknownRawValuesButCloseTheSourceForThem()
    {
        Defaults defaults;
        MainWindowModel model(defaults.settings.get(), false);
        model.setSourceInfo(ItemSource::Google);
        model.setPaneName(u"Week"_s);
        model.setSettingsSectionName(u"unknown"_s);
        model.setSourceInfoName(u"bogus"_s);
        QCOMPARE(model.paneName(), u"today"_s);
        QCOMPARE(model.settingsSectionName(), u"general"_s);
        QCOMPARE(model.sourceInfo(), std::nullopt);
        model.setPaneName(u"checkIn"_s);
        QCOMPARE(model.pane(), DayView::Destination::CheckIn);
    }

    void shouldOpenTheRoutinesTabStoredLastTime_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<RoutinesTab>("tab");
        QTest::newRow("routines") << QVariant(u"routines"_s) << RoutinesTab::Routines;
        QTest::newRow("overview") << QVariant(u"overview"_s) << RoutinesTab::Overview;
        QTest::newRow("other text") << QVariant(u"Routines"_s) << RoutinesTab::Overview;
        QTest::newRow("nothing") << QVariant() << RoutinesTab::Overview;
    }
    void shouldOpenTheRoutinesTabStoredLastTime()
    {
        QFETCH(QVariant, stored);
        QFETCH(RoutinesTab, tab);
        Defaults defaults;
        if (stored.isValid())
            defaults.settings->setValue(u"routinesPane.tab"_s, stored);
        QCOMPARE(MainWindowModel(defaults.settings.get(), false).routinesTab(), tab);
    }

    void shouldStoreTheRoutinesTabOutsideADryRunOnly_data()
    {
        QTest::addColumn<bool>("dryRun");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("normal run") << false << QVariant(u"routines"_s);
        QTest::newRow("dry run") << true << QVariant();
    }
    void shouldStoreTheRoutinesTabOutsideADryRunOnly()
    {
        QFETCH(bool, dryRun);
        QFETCH(QVariant, stored);
        Defaults defaults;
        MainWindowModel model(defaults.settings.get(), dryRun);
        model.setRoutinesTab(RoutinesTab::Routines);
        QCOMPARE(defaults.settings->value(u"routinesPane.tab"_s), stored);
    }

    void shouldStoreTheRoutinesTabAlsoWhenUnchanged()
    {
        // given a stored tab that an outside hand has removed
        Defaults defaults;
        defaults.settings->setValue(u"routinesPane.tab"_s, u"routines"_s);
        MainWindowModel model(defaults.settings.get(), false);
        defaults.settings->remove(u"routinesPane.tab"_s);
        QSignalSpy changed(&model, &MainWindowModel::routinesTabChanged);
        // when the same tab is assigned again
        model.setRoutinesTab(RoutinesTab::Routines);
        // then it is written without a notification
        QCOMPARE(changed.size(), 0);
        QCOMPARE(defaults.settings->value(u"routinesPane.tab"_s).toString(), u"routines"_s);
    }
};

} // namespace tst_mainwindowmodel

QTEST_GUILESS_MAIN(tst_mainwindowmodel::TestMainWindowModel)
#include "tst_mainwindowmodel.moc"
