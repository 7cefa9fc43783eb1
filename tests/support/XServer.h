#pragma once

// A private X server for the window-system tests: Xvfb on a display number it picks itself
// (-displayfd), kept alive between clients (-noreset), one 2560×1080 screen. Started before the
// QGuiApplication, which then talks to it through $DISPLAY and the xcb platform.

#include <QString>
#include <QStringList>
#include <QTest>

#include <sys/types.h>

// The X server, the window manager and the programs under test share the machine with the tests
// beside them: on two busy cores a window was placed later than QtTest's 5 s. So every QTRY of a
// window-system test waits up to half a minute for what it checks; one that holds still ends at
// once.
constexpr int windowSystemWaitMs = 30'000;
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, windowSystemWaitMs)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, windowSystemWaitMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, windowSystemWaitMs)

class XServer
{
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool isRunning() const { return m_pid > 0; }
    QString display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QString m_display;
};

// A window-system test program: a private X server, the xcb platform, then the test object.
#define KOLVEXA_X11_TEST_MAIN(TestObject)                                                                              \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        XServer server;                                                                                                \
        if (!server.isRunning())                                                                                       \
            return 1;                                                                                                  \
        qputenv("QT_QPA_PLATFORM", "xcb");                                                                             \
        QGuiApplication app(argc, argv);                                                                               \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
