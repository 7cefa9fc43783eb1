#include "shell/MainWindowModel.h"
#include "shell/Navigation.h"

#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace tst_navigation {

class TestNavigation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<MainWindowModel> m_model;
    std::unique_ptr<Navigation> m_navigation;
    std::unique_ptr<QWindow> m_day;
    int m_opened = 0;

private Q_SLOTS:
    void init()
    {
        m_settings = std::make_unique<QSettings>(m_dir.filePath(u"defaults.ini"_s), QSettings::IniFormat);
        m_model = std::make_unique<MainWindowModel>(m_settings.get(), false);
        m_navigation = std::make_unique<Navigation>(*m_model);
        m_day = std::make_unique<QWindow>();
        m_day->setObjectName(u"day"_s);
        m_day->resize(400, 300);
        m_opened = 0;
        m_navigation->setOpenWindow([this] {
            ++m_opened;
            m_day->show();
        });
    }

    void cleanup()
    {
        m_day.reset();
        m_navigation.reset();
        m_model.reset();
    }

    void shouldOpenAClosedWindowOnThePane()
    {
        // given a closed day window
        QVERIFY(!Navigation::dayWindow());
        // when
        m_navigation->open(DayView::Destination::Settings);
        // then
        QCOMPARE(m_opened, 1);
        QCOMPARE(m_model->pane(), DayView::Destination::Settings);
        QVERIFY(m_day->isVisible());
        QVERIFY(m_navigation->isShowing(DayView::Destination::Settings));
    }

    void shouldRestoreAMinimizedWindowInsteadOfOpeningAnother()
    {
        // given
        m_day->show();
        m_day->setWindowStates(Qt::WindowMinimized);
        QCOMPARE(Navigation::dayWindow(), m_day.get());
        m_model->setPane(DayView::Destination::CheckIn);
        QVERIFY(!m_navigation->isShowing(DayView::Destination::CheckIn));
        // when
        m_navigation->open(DayView::Destination::CheckIn);
        // then
        QCOMPARE(m_opened, 0);
        QVERIFY(!m_day->windowStates().testFlag(Qt::WindowMinimized));
        QVERIFY(m_navigation->isShowing(DayView::Destination::CheckIn));
    }

    void shouldNotShowAPaneThatIsNotSelectedOrAWindowThatIsClosed()
    {
        m_day->show();
        QVERIFY(m_navigation->isShowing(DayView::Destination::Today));
        QVERIFY(!m_navigation->isShowing(DayView::Destination::Week));
        m_day->close();
        QVERIFY(!m_navigation->isShowing(DayView::Destination::Today));
    }

    void shouldIgnoreWindowsThatAreNotTheDayWindow()
    {
        QWindow other;
        other.setObjectName(u"sidebar"_s);
        other.show();
        QCOMPARE(Navigation::dayWindow(), nullptr);
        m_navigation->showWindow();
        QCOMPARE(m_opened, 1);
    }

    void shouldShowTheWindowEvenForAnUnknownPane()
    {
        m_navigation->open(u"Week"_s);
        QCOMPARE(m_model->pane(), DayView::Destination::Today);
        QVERIFY(m_day->isVisible());
    }
};

} // namespace tst_navigation

QTEST_MAIN(tst_navigation::TestNavigation)
#include "tst_navigation.moc"
