#include "LoopbackHttpServer.h"
#include "ShellFixture.h"
#include "TestPaths.h"
#include "WindowSystemWaits.h"
#include "contacts/ContactListModel.h"
#include "contacts/ContactPillModel.h"
#include "contacts/LinkedInProgress.h"
#include "day/DayViewModel.h"
#include "kit/Texts.h"
#include "shell/ApplicationIcon.h"
#include "shell/MainWindowModel.h"
#include "shell/Navigation.h"
#include "state/AppState.h"
#include "updates/AppUpdater.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_daywindow {

namespace {

// By the visual tree: the settings view's panes are made by a Repeater, so they are children of
// their visual parent only.
QQuickItem *findVisualChild(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findVisualChild(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem *findItem(QQuickWindow *window, const QString &name)
{
    if (QQuickItem *item = window->findChild<QQuickItem *>(name))
        return item;
    return findVisualChild(window->contentItem(), name);
}

// Clicks the middle of an item, as the user would.
void dayWindowClick(QQuickWindow *window, QQuickItem *item)
{
    QTest::mouseClick(
        window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

} // namespace

class TestDayWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private Q_SLOTS:
    void initTestCase()
    {
        // The user defaults and the state file of the program go to a private folder, so each
        // run starts as a new user's first.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_config.filePath(u"data"_s)));
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    void shouldOpenTheDayWindowFramelessAtItsDefaultSize()
    {
        // when
        const auto shell = ShellFixture::start({});
        QVERIFY(shell);
        // then
        QQuickWindow *window = shell->dayWindow();
        QVERIFY(window);
        QCOMPARE(window->objectName(), u"day"_s);
        QVERIFY(window->isVisible());
        QCOMPARE(window->size(), QSize(1440, 900));
        QVERIFY(window->flags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window->title(), shell->services().texts().L(u"app.name"_s));
        QVERIFY(findItem(window, u"closeButton"_s));
        QVERIFY(findItem(window, u"minimizeButton"_s));
        QVERIFY(findItem(window, u"zoomButton"_s));
    }

    void shouldRenderTheDayWindowIntoAPicture()
    {
        // given
        const auto shell = ShellFixture::start({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s });
        QVERIFY(shell);
        QVERIFY(QTest::qWaitForWindowExposed(shell->dayWindow(), windowSystemWaitMs));
        // when
        const QImage image = shell->dayWindow()->grabWindow();
        const QString folder = testScreensFolder();
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(u"day-window.png"_s);
        QVERIFY(image.save(path));
        // then the saved picture is the window and shows more than one flat colour
        const QImage saved(path);
        QCOMPARE(saved.size(), QSize(1440, 900));
        QSet<QRgb> colours;
        for (int y = 0; y < saved.height(); y += 3)
            for (int x = 0; x < saved.width(); x += 3)
                colours.insert(saved.pixel(x, y));
        QVERIFY2(colours.size() > 8, qPrintable(u"only %1 colours"_s.arg(colours.size())));
    }

    // On a 1280×720 work area the day window fits: its minimum gives way to the work area and
    // it lies within it, maximised too, with no edge below the screen; on the large desktop it
    // keeps its own size. Pictures of both, maximised, go to the screens folder.
    void shouldFitTheDayWindowIntoTheWorkArea()
    {
        // No full-screen screen of the engine's: it would put the day window away beneath it.
        const auto shell = ShellFixture::start({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s,
            u"-kolvexaClock"_s, u"16:58"_s, u"-kolvexaSuppressOverlays"_s, u"yes"_s });
        QVERIFY(shell);
        QQuickWindow *window = shell->dayWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window, windowSystemWaitMs));
        QScreen *desktop = nullptr;
        QScreen *small = nullptr;
        for (QScreen *screen : QGuiApplication::screens())
            (screen->name() == u"small"_s ? small : desktop) = screen;
        QVERIFY(desktop && small);
        QCOMPARE(window->screen(), desktop);
        QCOMPARE(window->size(), QSize(1440, 900));

        // A day with work left open and nothing more planned, a long title, as the pictures show.
        AppState &state = shell->services().state();
        StoredState doc = state.snapshot();
        doc.plan.items.removeIf(
            [&state](const PlanItem &item) { return item.start.addSecs(qint64(item.duration)) > state.now(); });
        QVERIFY(doc.plan.items.size() >= 2);
        doc.plan.items.first().status = ItemStatus::Done;
        doc.plan.items.last().title
            = u"Angebot für die Stadtwerke mit allen Anlagen und der Preisliste fertig machen"_s;
        state.setSnapshot(doc);

        const QString folder = testScreensFolder();
        QVERIFY(QDir().mkpath(folder));
        const auto maximisedOn = [&](QScreen *screen, const QString &picture) {
            window->showNormal();
            window->setScreen(screen);
            const QRect area = screen->availableGeometry();
            QTRY_VERIFY2(area.contains(window->geometry()),
                qPrintable(u"%1 in %2"_s.arg(QDebug::toString(window->geometry()), QDebug::toString(area))));
            QVERIFY(window->minimumWidth() <= area.width() && window->minimumHeight() <= area.height());
            window->showMaximized();
            QTRY_COMPARE(window->geometry(), area);
            QVERIFY(QTest::qWaitForWindowExposed(window, windowSystemWaitMs));
            // The views lay themselves out anew for the size a moment after it changed.
            QTest::qWait(1500);
            QVERIFY(window->grabWindow().save(QDir(folder).filePath(picture)));
        };
        maximisedOn(small, u"day-window-1280x720.png"_s);
        maximisedOn(desktop, u"day-window-1920x1080.png"_s);
        // A replan's note in the hero, as it shows for a few seconds.
        state.replan(true, {});
        QTRY_VERIFY(state.replanNote().has_value());
        QTest::qWait(300);
        QVERIFY(window->grabWindow().save(QDir(folder).filePath(u"day-window-1920x1080-note.png"_s)));
        window->showNormal();
        window->setScreen(small);
        window->showMaximized();
        QTRY_COMPARE(window->geometry(), small->availableGeometry());
        QTest::qWait(1500);
        QVERIFY(window->grabWindow().save(QDir(folder).filePath(u"day-window-1280x720-note.png"_s)));
    }

    void shouldOpenTheSettingsOnControlComma()
    {
        // given
        const auto shell = ShellFixture::start({});
        QVERIFY(shell);
        QQuickWindow *window = shell->dayWindow();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window, windowSystemWaitMs));
        // when
        QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
        // then
        QCOMPARE(shell->services().windowModel().pane(), DayView::Destination::Settings);
    }

    void shouldOpenOnTheFirstPaneOfADryRunOnly_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("pane");
        QTest::newRow("dry run") << QStringList { u"-kolvexaDryRun"_s, u"1"_s, u"-kolvexaInitialPane"_s, u"week"_s }
                                 << u"week"_s;
        // A new user meets the onboarding first.
        QTest::newRow("normal run") << QStringList { u"-kolvexaInitialPane"_s, u"week"_s } << u"onboarding"_s;
        QTest::newRow("unknown pane") << QStringList { u"-kolvexaDryRun"_s, u"1"_s, u"-kolvexaInitialPane"_s,
            u"Week"_s } << u"onboarding"_s;
        QTest::newRow("sample data") << QStringList { u"-kolvexaDryRun"_s, u"1"_s, u"-kolvexaSampleData"_s, u"1"_s }
                                     << u"today"_s;
    }
    void shouldOpenOnTheFirstPaneOfADryRunOnly()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, pane);
        const auto shell = ShellFixture::start(arguments);
        QVERIFY(shell);
        QCOMPARE(shell->services().windowModel().paneName(), pane);
    }

    void shouldHideOnCloseAndComeBackOnRequest()
    {
        const auto shell = ShellFixture::start({});
        QVERIFY(shell);
        QQuickWindow *window = shell->dayWindow();
        window->close();
        QVERIFY(!window->isVisible());
        shell->services().navigation().open(DayView::Destination::Settings);
        QVERIFY(window->isVisible());
        QCOMPARE(shell->services().windowModel().pane(), DayView::Destination::Settings);
    }

    void shouldComeBackWhereItWasAfterGivingUpTheClosedWindow()
    {
        // given a day window moved and resized by the user, then closed
        const auto shell = ShellFixture::start({});
        QVERIFY(shell);
        QPointer<QQuickWindow> window = shell->dayWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window, windowSystemWaitMs));
        const QRect placed(60, 40, 1300, 800);
        window->setGeometry(placed);
        QTRY_COMPARE(window->geometry(), placed);
        window->close();
        // when the program has given the closed window up
        QTRY_VERIFY(!window);
        QVERIFY(!shell->dayWindow());
        // then a request for the day brings a window back at the same place, on the asked pane
        shell->services().navigation().open(DayView::Destination::Settings);
        QQuickWindow *again = shell->dayWindow();
        QVERIFY(again);
        QVERIFY(again->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(again, windowSystemWaitMs));
        QCOMPARE(again->geometry(), placed);
        QCOMPARE(shell->services().windowModel().pane(), DayView::Destination::Settings);
        QTRY_VERIFY(findItem(again, u"settingsHeading"_s));
    }

    void shouldShowUpdatesAsOffInADryRun()
    {
        // given a dry run on the settings pane
        const auto shell
            = ShellFixture::start({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaInitialPane"_s, u"settings"_s });
        QVERIFY(shell);
        shell->services().windowModel().setSettingsSection(SettingsSection::Updates);
        QQuickWindow *window = shell->dayWindow();
        QTRY_VERIFY(findItem(window, u"offLine"_s));
        // then
        QVERIFY(!shell->services().updater().isStarted());
        QVERIFY(findItem(window, u"offLine"_s)->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window, windowSystemWaitMs));
        const QString folder = testScreensFolder();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(window->grabWindow().save(QDir(folder).filePath(u"day-window-settings.png"_s)));
        QVERIFY(!findItem(window, u"checkNowButton"_s)->isEnabled());
        QVERIFY(!findItem(window, u"autoCheckBox"_s)->property("checked").toBool());
        QVERIFY(!findItem(window, u"autoInstallBox"_s)->isEnabled());
        QCOMPARE(findItem(window, u"lastCheckLine"_s)->property("text").toString(),
            shell->services().texts().LS(u"settings.updates.never"_s));
        QCOMPARE(findItem(window, u"versionLine"_s)->property("text").toString(),
            shell->services().texts().LS(u"settings.updates.version"_s, { u"1.4"_s, u"27"_s }));
    }

    void shouldTellTheUserWhatTheirCheckFound()
    {
        // given a feed with a newer release and the settings pane on screen
        LoopbackHttpServer server;
        server.route("GET", "/appcast.xml",
            LoopbackHttpServer::Response::ok(
                QByteArray("<rss version='2.0' xmlns:sparkle='http://www.andymatuschak.org/xml-namespaces/"
                           "sparkle'><channel><item><title>1.5</title><link>https://kolvexa.example.org/1.5"
                           "</link><sparkle:version>1.5</sparkle:version></item></channel></rss>")
                    .replace('\'', '"')));
        const auto shell = ShellFixture::start({}, server.url(u"/appcast.xml"_s).toString());
        QVERIFY(shell);
        shell->services().windowModel().setPane(DayView::Destination::Settings);
        shell->services().windowModel().setSettingsSection(SettingsSection::Updates);
        QQuickWindow *window = shell->dayWindow();
        QTRY_VERIFY(findItem(window, u"checkNowButton"_s));
        QQuickItem *button = findItem(window, u"checkNowButton"_s);
        QVERIFY(button->isEnabled());
        QVERIFY(!findItem(window, u"offLine"_s)->isVisible());
        // when the user asks for a check
        QMetaObject::invokeMethod(button, "clicked");
        // then a message window names the new version
        QTRY_VERIFY(shell->updateMessageWindow() && shell->updateMessageWindow()->isVisible());
        QQuickItem *title = shell->updateMessageWindow()->contentItem()->findChild<QQuickItem *>(u"alertTitle"_s);
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(),
            shell->services().texts().LS(u"settings.updates.available.title"_s, { u"1.5"_s }));
        QVERIFY(findItem(window, u"lastCheckLine"_s)->property("text").toString()
            != shell->services().texts().LS(u"settings.updates.never"_s));
    }

    // The language chosen in the settings pane holds from the next start on; the running program
    // keeps its language and hints at the restart.
    void shouldStartInTheLanguageChosenInTheSettings_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("heading");
        QTest::newRow("English") << u"en"_s << u"General"_s;
        QTest::newRow("German") << u"de"_s << u"Allgemein"_s;
    }
    void shouldStartInTheLanguageChosenInTheSettings()
    {
        QFETCH(QString, language);
        QFETCH(QString, heading);
        {
            const auto shell = ShellFixture::start({ u"-kolvexaInitialPane"_s, u"settings"_s });
            QVERIFY(shell);
            shell->services().windowModel().setPane(DayView::Destination::Settings);
            shell->services().windowModel().setSettingsSection(SettingsSection::General);
            QTRY_VERIFY(findItem(shell->dayWindow(), u"pane_language"_s));
            auto *pane = findItem(shell->dayWindow(), u"pane_language"_s)->property("item").value<QQuickItem *>();
            QVERIFY(pane);
            QObject *model = pane->findChild<QObject *>(u"languageModel"_s);
            QVERIFY(model);
            const QString before = shell->services().texts().effectiveLanguage();
            QVERIFY(QMetaObject::invokeMethod(model, "choose", Q_ARG(QString, language)));
            QCOMPARE(shell->services().texts().effectiveLanguage(), before);
            shell->services().shutDown();
        }

        const auto again = ShellFixture::start({ u"-kolvexaInitialPane"_s, u"settings"_s });
        QVERIFY(again);
        QCOMPARE(again->services().texts().effectiveLanguage(), language);
        again->services().windowModel().setPane(DayView::Destination::Settings);
        again->services().windowModel().setSettingsSection(SettingsSection::General);
        QTRY_VERIFY(findItem(again->dayWindow(), u"settingsHeading"_s));
        QCOMPARE(findItem(again->dayWindow(), u"settingsHeading"_s)->property("text").toString(), heading);
        QSettings().remove(u"AppleLanguages"_s);
    }

    void shouldShowThePhaseOfTheTestClockAndStopTheClockOnShutDown()
    {
        // given a test clock late in the evening
        const auto shell = ShellFixture::start({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaClock"_s, u"23:10"_s });
        QVERIFY(shell);
        // then the first tick already set the night badge
        QVERIFY(shell->services().clockRunning());
        QCOMPARE(shell->services().icon().shown(), std::optional(DockPhase::Night));
        QVERIFY(!QGuiApplication::windowIcon().isNull());
        // and shutting down stops the clock
        shell->services().shutDown();
        QVERIFY(!shell->services().clockRunning());
    }

    // The demonstration's outreach list end to end: the count in the navigation, the pill on the
    // outreach block, the pane with the first contact's detail, its draft on the clipboard, and
    // a sent mark that the next start still knows. Opening the pane unloads the timeline, and the
    // pill with it.
    void shouldWorkThroughTheSampleDaysContactListAcrossARestart()
    {
        const QStringList sample { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s };
        const QString first = u"https://www.linkedin.com/in/mara-lindqvist-example"_s;
        {
            const auto shell = ShellFixture::start(sample);
            QVERIFY(shell);
            QQuickWindow *window = shell->dayWindow();
            QVERIFY(QTest::qWaitForWindowExposed(window, windowSystemWaitMs));
            const Texts &texts = shell->services().texts();
            auto *day = window->findChild<DayViewModel *>(u"dayViewModel"_s);
            QVERIFY(day);
            QTRY_COMPARE(day->linkedInCount(), 5);
            QQuickItem *pill = nullptr;
            QTRY_VERIFY((pill = findItem(window, u"linkedInPill"_s)));
            auto *pillModel = pill->findChild<ContactPillModel *>(u"pillModel"_s);
            QTRY_COMPARE(pillModel->openCount(), 5);
            QVERIFY(pill->isVisible());

            dayWindowClick(window, pill);
            QTRY_COMPARE(shell->services().windowModel().paneName(), u"linkedIn"_s);
            QQuickItem *pane = nullptr;
            QTRY_VERIFY((pane = findItem(window, u"linkedInPane"_s)));
            auto *list = pane->findChild<ContactListModel *>(u"contactListModel"_s);
            QTRY_COMPARE(list->state(), u"listed"_s);
            QCOMPARE(list->headerText(), texts.L(u"li.header"_s, { 5 }));
            QCOMPARE(list->currentId(), first);
            QCOMPARE(findItem(window, u"name"_s)->property("text").toString(), u"Mara Lindqvist"_s);
            QVERIFY(list->showChips());

            QGuiApplication::clipboard()->clear();
            dayWindowClick(window, findItem(window, u"copyDraft"_s));
            QTRY_VERIFY(list->copied());
            QVERIFY(QGuiApplication::clipboard()->text().startsWith(u"Hallo Mara, ich habe gesehen"_s));

            dayWindowClick(window, findItem(window, u"markSent"_s));
            QTRY_VERIFY(shell->services().linkedInProgress().isSent(first));
            QCOMPARE(list->sentText(), texts.L(u"li.sentCount"_s, { 1, 5 }));
            shell->services().shutDown();
        }
        // The next start reads the mark back: one element, which the defaults keep as a plain text.
        const auto shell = ShellFixture::start(sample);
        QVERIFY(shell);
        QVERIFY(shell->services().linkedInProgress().isSent(first));
        QCOMPARE(shell->services().linkedInProgress().sent().size(), 1);
        // The pill of the outreach block counts the open ones only.
        QQuickWindow *window = shell->dayWindow();
        QQuickItem *pill = nullptr;
        QTRY_VERIFY((pill = findItem(window, u"linkedInPill"_s)));
        QTRY_COMPARE(pill->findChild<ContactPillModel *>(u"pillModel"_s)->openCount(), 4);
        shell->services().navigation().open(DayView::Destination::LinkedIn);
        QQuickItem *pane = nullptr;
        QTRY_VERIFY((pane = findItem(window, u"linkedInPane"_s)));
        auto *list = pane->findChild<ContactListModel *>(u"contactListModel"_s);
        QTRY_COMPARE(list->state(), u"listed"_s);
        QCOMPARE(list->sentText(), shell->services().texts().L(u"li.sentCount"_s, { 1, 5 }));
        QVERIFY(list->currentId() != first);
        QVERIFY(list->rows()->value(first + u"#0"_s, u"sent"_s).toBool());
    }
};

} // namespace tst_daywindow

KOLVEXA_SHELL_TEST_MAIN(tst_daywindow::TestDayWindow)
#include "tst_daywindow.moc"
