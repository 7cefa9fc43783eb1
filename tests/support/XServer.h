#pragma once

// A private X server for the window-system tests: Xvfb on a display number it picks itself
// (-displayfd), kept alive between clients (-noreset), one 2560×1080 screen. Started before the
// QGuiApplication, which then talks to it through $DISPLAY and the xcb platform.

#include "WindowSystemWaits.h"

#include <QString>
#include <QStringList>
#include <QTest>

#include <sys/types.h>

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
