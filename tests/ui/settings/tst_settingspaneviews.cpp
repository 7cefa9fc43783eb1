// The AI, data, notifications, agent hook and about panes drawn offscreen in both languages, each in the
// states worth seeing, checked through their view models and kept as PNGs; and the bug-report
// sheet's keys.

#include "DayWindowFixture.h"
#include "FakeSecretStore.h"
#include "settings/DataSettingsModel.h"
#include "settings/SettingsAIModel.h"
#include "settings/SettingsHandoffModel.h"
#include "settings/SettingsNotificationsModel.h"
#include "settings/SettingsServices.h"
#include "storage/DailyBackup.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace tst_settingspaneviews {

using namespace DayWindowFixture;

// Every row of every test gets its own scene, settings file and services from init(). A test
// prepares the fake secrets, the defaults or the environment, calls show() to load one pane, then
// reads the view model and the items by object name. What the pane reads while loading must
// therefore be in place before show(); later changes go through the model, the fakes or real
// clicks.
class TestSettingsPaneViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<DayWindowScene> m_scene;
    // Lives as long as the test object, not one row, so files written here are still there for the
    // next row.
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_defaults;
    std::unique_ptr<DailyBackup> m_daily;
    std::unique_ptr<SettingsServices> m_services;
    FakeSecretStore m_secrets;

    // Sets language and services on the scene first, because the QML is loaded by the last call.
    // The pane gets a margin of 20 on each side, so a 900 wide window gives it a width of 860. The
    // result has to be checked by the caller.
    bool show(const QString &type, const QString &language, QSize size = { 900, 720 })
    {
        m_scene->texts().setLanguage(language);
        m_scene->settingsServices = m_services.get();
        // Inside a plain item, so the pane keeps its own height.
        return m_scene->showQml("import Kolvexa.Settings\nItem { " + type.toUtf8()
                + " { x: 20; y: 20; width: " + QByteArray::number(size.width() - 40) + " } }\n",
            size);
    }

    QQuickItem *item(const QString &name) const { return m_scene->find<QQuickItem>(name); }

    // Feeds the data functions; the value also ends up in the picture names, so one language does
    // not overwrite the other's PNG.
    static QStringList languages() { return { u"de"_s, u"en"_s }; }

    // The check boxes of the window, popups included, that are not the kit's: a stock box is a
    // white square with a black label on the dark cards.
    QStringList stockCheckBoxes() const
    {
        // Walks the item tree with an explicit stack, starting at the window's content item. It
        // collects the object names of the offending boxes, so a failed comparison shows which
        // ones they are.
        QStringList stock;
        QList<QQuickItem *> pending { m_scene->window()->contentItem() };
        int boxes = 0;
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            pending += item->childItems();
            // inherits() also matches types derived from the stock check box, so the kit's own box
            // gets past this line and is told apart by its class name below.
            if (!item->inherits("QQuickCheckBox"))
                continue;
            ++boxes;
            // A type written in QML gets a generated class name that starts with its own name and
            // carries a suffix, so only the prefix can be compared.
            if (!QString::fromLatin1(item->metaObject()->className()).startsWith(u"CheckToggle"_s))
                stock.append(item->objectName());
        }
        // Callers compare with an empty list. Without this marker a window in which no check box
        // was created would pass.
        return boxes > 0 ? stock : QStringList { u"no check box at all"_s };
    }

private Q_SLOTS:
    // The graphics API has to be chosen before the first window exists, hence here and not in
    // init(). The software renderer draws without a GPU.
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void init()
    {
        m_scene = std::make_unique<DayWindowScene>();
        m_scene->install(SampleDay::Morning);
        m_defaults = std::make_unique<QSettings>(m_dir.filePath(u"defaults.ini"_s), QSettings::IniFormat);
        // All rows share one defaults.ini. Without the clear, the backup folder and switch set by
        // the "de dailyFailed" row would still be there in the "de sample" row that follows it.
        m_defaults->clear();
        m_daily = std::make_unique<DailyBackup>(*m_defaults, true, u"1.4.0"_s);
        // Assigned in place, which drops the keys and the failure a previous row left behind.
        m_secrets = FakeSecretStore();
        SettingsServices::Options options;
        // The options carry plain pointers to members of this class, so these must outlive the
        // services.
        options.secrets = &m_secrets;
        options.defaults = m_defaults.get();
        options.dailyBackup = m_daily.get();
        options.version = u"1.4.0"_s;
        options.build = u"77"_s;
        options.currentDesktops = u"GNOME"_s;
        // Both callbacks just answer yes, so neither looks at the machine or starts a program.
        options.installed = [](const QString &) { return true; };
        options.start = [](const QStringList &) { return true; };
        m_services = std::make_unique<SettingsServices>(std::move(options));
    }
    void cleanup()
    {
        // The reverse of init(): the scene was given a pointer to the services, and the services
        // were given pointers to the daily backup and the defaults. Each user goes before what it
        // points to.
        m_scene.reset();
        m_services.reset();
        m_daily.reset();
        m_defaults.reset();
    }

    void shouldDrawTheAIPaneWithASavedKeyAndAFailedSave_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &language : languages())
            QTest::newRow(qPrintable(language)) << language;
    }
    void shouldDrawTheAIPaneWithASavedKeyAndAFailedSave()
    {
        QFETCH(QString, language);
        // Stored before the pane loads, so that it starts with a saved key. The store's entry is
        // "llm-openrouter", while the model calls the same provider "openRouter".
        m_secrets.items.insert(u"llm-openrouter"_s, u"sk-saved"_s);
        QVERIFY(show(u"SettingsAI"_s, language, { 900, 820 }));
        auto *model = m_scene->model<SettingsAIModel>(u"aiModel"_s);
        QVERIFY(model);
        QTRY_VERIFY(model->providers()->value(u"openRouter"_s, u"saved"_s).toBool());

        // Set only once the saved key has shown up, so the failure cannot disturb that first read
        // and hits the save below.
        m_secrets.failure = SecretStore::Failure { 9, u"locked"_s };
        model->save(u"anthropic"_s, u"sk-new"_s);
        QTRY_COMPARE(model->providers()->value(u"anthropic"_s, u"error"_s).toString(), u"save"_s);

        // A failed save must not leave the provider marked as saved.
        QVERIFY(!model->providers()->value(u"anthropic"_s, u"saved"_s).toBool());
        // Every row has its error line; only the failed row shows it.
        m_scene->settle();
        for (const QString &key : model->providers()->keys()) {
            // The name "errorLine" repeats in each provider's row, so the search starts at the
            // row, for example "provider.anthropic".
            auto *errorLine = DayWindowScene::findIn<QQuickItem>(item(u"provider."_s + key), u"errorLine"_s);
            QVERIFY(errorLine);
            QCOMPARE(errorLine->isVisible(), key == u"anthropic"_s);
        }
        m_scene->settle();
        m_scene->grab(u"pane-ai-"_s + language);
    }

    void shouldDrawTheDataPane_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("variant");
        for (const QString &language : languages())
            for (const QString &variant : { u"normal"_s, u"dailyFailed"_s, u"sample"_s })
                QTest::addRow("%s %s", qPrintable(language), qPrintable(variant)) << language << variant;
    }
    void shouldDrawTheDataPane()
    {
        QFETCH(QString, language);
        QFETCH(QString, variant);
        // The fixture's state has no file store: it is the sample mode. The other two variants
        // show the pane as a state with a file would, through the model's switches.
        if (variant == u"dailyFailed"_s) {
            // A plain file where the backup expects a folder: nothing can be created beneath it,
            // whatever rights the test runs with.
            const QString blocked = m_dir.filePath(u"blocked"_s);
            QFile file(blocked);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            m_defaults->setValue(u"autoBackupFolder"_s, blocked);
            m_defaults->setValue(u"autoBackupEnabled"_s, true);
            // Lets one warning of any text through, and fails the test if none comes. It has to be
            // registered before the call that warns.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_s));
            m_daily->settingsChanged(
                m_scene->state().now(), m_scene->calendar(), [this] { return m_scene->state().snapshot(); });
            QVERIFY(m_daily->failed());
        }
        QVERIFY(show(u"DataSettingsPane"_s, language));
        auto *model = m_scene->model<DataSettingsModel>(u"dataModel"_s);
        QVERIFY(model);

        QVERIFY(!model->hasFileStore());
        QCOMPARE(item(u"sampleHint"_s)->isVisible(), true);
        QCOMPARE(item(u"importButton"_s)->isEnabled(), false);
        QCOMPARE(item(u"dailyBlock"_s)->isEnabled(), false);
        // The failure line has to show even though the block around the daily backup is disabled.
        QCOMPARE(item(u"dailyFailed"_s)->isVisible(), variant == u"dailyFailed"_s);
        m_scene->settle();
        const QImage picture = m_scene->grab(u"pane-data-"_s + variant + u'-' + language);
        QCOMPARE(stockCheckBoxes(), QStringList());
        // The daily switch's box is dark glass on the card, not a white square.
        auto *daily = item(u"dailySwitch"_s);
        const QQuickItem *box = daily->property("indicator").value<QQuickItem *>();
        QVERIFY(box);
        // The centre is in scene coordinates and is used directly as a pixel position in the
        // grabbed picture.
        const QPoint centre = box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint();
        // qGray runs from 0 for black to 255 for white, so a white box fails and a dark one such
        // as #202020, with 32, passes. On failure the message names the colour found.
        QVERIFY2(qGray(picture.pixel(centre)) < 120, qPrintable(QColor(picture.pixel(centre)).name()));
    }

    void shouldDrawTheNotificationStatus_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("daemon");
        for (const QString &language : languages())
            for (const bool daemon : { true, false })
                QTest::addRow("%s %s", qPrintable(language), daemon ? "on" : "off") << language << daemon;
    }
    void shouldDrawTheNotificationStatus()
    {
        QFETCH(QString, language);
        QFETCH(bool, daemon);
        QDBusConnection bus = QDBusConnection::sessionBus();
        const QString name = u"org.freedesktop.Notifications"_s;
        // A bus that can start a daemon on demand could not be relied on to stay in the "off"
        // state.
        if (bus.interface()->activatableServiceNames().value().contains(name))
            QSKIP("this bus can start a notification daemon");
        // Owning the well-known name is enough to stand in for a daemon here; no object is
        // registered behind it.
        if (daemon)
            QVERIFY(bus.registerService(name));
        QVERIFY(show(u"SettingsNotifications"_s, language, { 900, 300 }));
        auto *model = m_scene->model<SettingsNotificationsModel>(u"notificationsModel"_s);

        QTRY_COMPARE(model->status(), daemon ? u"on"_s : u"off"_s);
        QCOMPARE(item(u"statusText"_s)->property("text").toString(),
            m_scene->texts().L(daemon ? u"settings.notifications.on"_s : u"settings.notifications.off"_s));
        QVERIFY(item(u"openButton"_s)->isVisible());
        m_scene->settle();
        m_scene->grab(u"pane-notifications-"_s + (daemon ? u"on-"_s : u"off-"_s) + language);
        // The session bus connection is shared by the whole process, so the name would outlast
        // this row and the "off" row after it would find a daemon.
        if (daemon)
            QVERIFY(bus.unregisterService(name));
    }

    void shouldInstallAndRemoveTheAgentHook_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &language : languages())
            QTest::newRow(qPrintable(language)) << language;
    }
    void shouldInstallAndRemoveTheAgentHook()
    {
        QFETCH(QString, language);
        // The pane works on the home folder; a scratch one here.
        QTemporaryDir home;
        const QByteArray realHome = qgetenv("HOME");
        // Must happen before show(), so that the pane never sees the real home folder.
        qputenv("HOME", QFile::encodeName(home.path()));
        // A failing QVERIFY returns from the function at once; the guard restores HOME on that
        // path too, before the scratch folder is removed.
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", realHome); });
        const QString settings = home.filePath(u".claude/settings.json"_s);

        QVERIFY(show(u"SettingsHandoff"_s, language, { 900, 360 }));
        auto *model = m_scene->model<SettingsHandoffModel>(u"handoffModel"_s);
        QVERIFY(!model->installed());
        auto *dialog = m_scene->find<QObject>(u"confirmDialog"_s);

        // Cancelled: nothing happens.
        QVERIFY(m_scene->click(item(u"toggleButton"_s)));
        // "opened" becomes true only when the opening transition is over, so the button is clicked
        // in a dialog that has settled.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(m_scene->click(item(u"cancelButton"_s)));
        // "visible" turns false when closing has finished, while "opened" already drops when it
        // begins.
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(!QFile::exists(settings));

        QVERIFY(m_scene->click(item(u"toggleButton"_s)));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(m_scene->click(item(u"confirmButton"_s)));
        QVERIFY(model->installed());
        QVERIFY(QFile::exists(settings));
        QCOMPARE(
            item(u"statusText"_s)->property("text").toString(), m_scene->texts().LS(u"settings.handoff.installed"_s));
        QVERIFY(!item(u"errorText"_s)->isVisible());
        m_scene->settle();
        m_scene->grab(u"pane-handoff-installed-"_s + language);

        // A settings file that no longer reads: the removal fails and says so.
        QFile broken(settings);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("{ not json");
        broken.close();
        // The hook is installed now, so the same button and dialog lead to the removal instead.
        QVERIFY(m_scene->click(item(u"toggleButton"_s)));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(m_scene->click(item(u"confirmButton"_s)));
        QVERIFY(model->failed());
        QVERIFY(item(u"errorText"_s)->isVisible());
        m_scene->settle();
        m_scene->grab(u"pane-handoff-failed-"_s + language);
    }

    void shouldOpenTheBugReportSheetThatOnlyEscapeCloses_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &language : languages())
            QTest::newRow(qPrintable(language)) << language;
    }
    void shouldOpenTheBugReportSheetThatOnlyEscapeCloses()
    {
        QFETCH(QString, language);
        // Every part of the sheet takes its place: keys attached to something that is no item
        // would be dropped with a warning, and Return would do nothing.
        QTest::failOnWarning(QRegularExpression(u"Could not attach"_s));
        QVERIFY(show(u"SettingsAbout"_s, language, { 900, 720 }));
        MainWindowModel &windowModel = m_scene->windowModel();
        // No addresses: the card holds only the bug-report row, without a divider.
        QVERIFY(!item(u"bugDivider"_s)->isVisible());

        QVERIFY(m_scene->click(item(u"bugReportRow"_s)));
        QVERIFY(windowModel.bugReportOpen());
        auto *sheet = m_scene->find<QObject>(u"bugReportSheet"_s);
        QTRY_VERIFY(sheet->property("opened").toBool());
        const QString report = item(u"reportText"_s)->property("text").toString();
        // The version comes from the options in init(), which shows that the report is filled from
        // the services.
        QVERIFY(report.contains(u"1.4.0"_s));
        QVERIFY(!item(u"sendButton"_s)->isEnabled());
        QVERIFY(item(u"noAddress"_s)->isVisible());
        m_scene->settle();
        m_scene->grab(u"pane-about-sheet-"_s + language);
        QCOMPARE(stockCheckBoxes(), QStringList());

        // Return reaches the sheet's own keys; without an address it sends nothing and stays.
        QTRY_VERIFY(item(u"bugReportContent"_s)->hasActiveFocus());
        QTest::keyClick(m_scene->window(), Qt::Key_Return);
        QVERIFY(windowModel.bugReportOpen());
        QTest::keyClick(m_scene->window(), Qt::Key_Escape);
        QTRY_VERIFY(!windowModel.bugReportOpen());

        // Set from elsewhere, the flag opens it again.
        windowModel.setBugReportOpen(true);
        // Closing with Escape cleared the flag; this checks that the sheet still follows it
        // afterwards.
        QTRY_VERIFY(sheet->property("opened").toBool());
    }
};

} // namespace tst_settingspaneviews

QTEST_MAIN(tst_settingspaneviews::TestSettingsPaneViews)
#include "tst_settingspaneviews.moc"
