/*
 * Runs a ToolWindow through its life: no window before the first show, then a titled or frameless
 * one, shown again, refreshed, moved and closed. The content is a small QML file that initTestCase
 * writes, and the cases load it through a root function handed to show(). That function supplies
 * the URL and the starting properties, so the label tells which call built the content on screen.
 */
#include "review/ToolWindow.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_toolwindow {

class TestToolWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Points into m_dir, which deletes its folder when the test object goes, so the URL holds for
    // the whole run.
    QUrl m_content;

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before the first window is made; the software renderer needs no graphics
        // card.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QFile file(m_dir.filePath(u"Content.qml"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\n"
                   "Rectangle { property string label: \"\"; signal closeRequested(); "
                   "implicitWidth: 300; implicitHeight: 120; color: \"#15171F\" }\n");
        // Closing writes out what is still buffered, so the engine reads a whole file.
        file.close();
        m_content = QUrl::fromLocalFile(file.fileName());
    }

    void shouldCreateATitledWindowOfTheGivenSizeInTheMiddleOfTheScreen()
    {
        // given
        QQmlEngine engine;
        // Counts calls of the title function; one show should ask once.
        int titles = 0;
        ToolWindow tool(
            engine,
            [&titles] {
                ++titles;
                return u"Übergaben"_s;
            },
            QSizeF(520, 380), false, false);
        QCOMPARE(tool.window(), nullptr);
        // when
        tool.show(false, false, [this] { return ToolWindow::Root { m_content, { { u"label"_s, u"first"_s } } }; });
        // then
        QQuickWindow *window = tool.window();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->title(), u"Übergaben"_s);
        QCOMPARE(window->size(), QSize(520, 380));
        QVERIFY(!window->flags().testFlag(Qt::FramelessWindowHint));
        const QRect area = window->screen()->availableGeometry();
        // QRect::center() rounds to whole pixels, so two centred rectangles can differ by one.
        QVERIFY(qAbs(window->geometry().center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(window->geometry().center().y() - area.center().y()) <= 1);
        QCOMPARE(tool.content()->property("label").toString(), u"first"_s);
        QCOMPARE(tool.content()->size(), QSizeF(520, 380));
        QCOMPARE(titles, 1);
    }

    void shouldRebuildTheContentOnlyWhenAskedAndKeepTheWindowWhereTheUserLeftIt()
    {
        // given a window the user moved
        QQmlEngine engine;
        ToolWindow tool(
            engine, [] { return u"Vorschau"_s; }, QSizeF(400, 300), true, false);
        tool.show(false, false, [this] { return ToolWindow::Root { m_content, { { u"label"_s, u"first"_s } } }; });
        // The size differs from the 400 × 300 given above and from the content's own 300 × 120, so
        // falling back to either would show.
        const QRect moved(30, 40, 450, 320);
        tool.window()->setGeometry(moved);
        // when shown again without refresh
        int rootCalls = 0;
        tool.show(false, false, [&] {
            ++rootCalls;
            return ToolWindow::Root { m_content, {} };
        });
        // then the content stays and root is not asked
        QCOMPARE(rootCalls, 0);
        QCOMPARE(tool.content()->property("label").toString(), u"first"_s);
        // when shown with refresh
        tool.show(true, true, [this] { return ToolWindow::Root { m_content, { { u"label"_s, u"second"_s } } }; });
        // then the content is new and the window kept its place and size
        QCOMPARE(tool.content()->property("label").toString(), u"second"_s);
        QCOMPARE(tool.window()->geometry(), moved);
    }

    void shouldKeepTheWindowWhenItIsClosed()
    {
        QQmlEngine engine;
        // The given height of 200 and the content's 120 differ, so the size check below can tell
        // which one the window took.
        ToolWindow tool(
            engine, [] { return u"x"_s; }, QSizeF(300, 200), false, true);
        tool.show(false, false, [this] { return ToolWindow::Root { m_content, {} }; });
        QQuickWindow *first = tool.window();
        QVERIFY(first->flags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(first->color(), QColor(Qt::transparent));
        // The borderless card takes its content's size.
        QCOMPARE(first->size(), QSize(300, 120));
        tool.close();
        QVERIFY(!first->isVisible());
        tool.show(false, false, [this] { return ToolWindow::Root { m_content, {} }; });
        // The same pointer means that closing hid the window and did not destroy it.
        QCOMPARE(tool.window(), first);
        QVERIFY(first->isVisible());
    }

    void shouldRelayTheContentsWishToClose()
    {
        QQmlEngine engine;
        ToolWindow tool(
            engine, [] { return u"x"_s; }, QSizeF(300, 200), false, false);
        // The tool window passes the wish on and stays open by itself; the owner connects it to
        // close().
        QObject::connect(&tool, &ToolWindow::closeRequested, &tool, &ToolWindow::close);
        tool.show(false, false, [this] { return ToolWindow::Root { m_content, {} }; });
        // The signal exists only in QML, so it is raised by name. Everything runs on one thread,
        // so the window is hidden when the call returns.
        QMetaObject::invokeMethod(tool.content(), "closeRequested");
        QVERIFY(!tool.window()->isVisible());
    }
};

} // namespace tst_toolwindow

QTEST_MAIN(tst_toolwindow::TestToolWindow)
#include "tst_toolwindow.moc"
