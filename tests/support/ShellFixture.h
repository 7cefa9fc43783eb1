#pragma once

// The whole program in the test process, as `main` starts it but without the single-instance
// claim, so each test can start its own.

#include "Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>

namespace ShellFixture {

// Nothing when the program refused to start. `feed` is an update feed, which may be served over
// plain http on the loopback interface.
inline std::unique_ptr<Shell> start(const QStringList &arguments, std::optional<QString> feed = std::nullopt)
{
    Shell::Options options { TestSwitches::fromArguments(arguments), {}, nullptr };
    options.config.version = QStringLiteral("1.4");
    options.config.build = QStringLiteral("27");
    options.config.updateFeed = std::move(feed);
    options.config.updateTransport = UpdateFeed::Transport::HttpsOrLoopbackHttp;
    auto shell = std::make_unique<Shell>(*qGuiApp, std::move(options));
    if (shell->start())
        return nullptr;
    return shell;
}

// The offscreen platform's desktop for a test of the whole program: a 1920×1080 screen, where
// the day window opens at its own size, and beside it a 1280×720 one, the smallest it must fit.
// The offscreen platform's own single screen of 800×600 would be smaller than the window. Called
// before the QGuiApplication is made.
inline void useDesktopScreens()
{
    const QString path
        = QDir::temp().filePath(QStringLiteral("kolvexa-desktop-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080},
                    {"name": "small", "x": 1920, "y": 0, "width": 1280, "height": 720}]})");
        file.close();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

} // namespace ShellFixture

// The main() of a test of the whole program: QTEST_MAIN's, on the desktop of useDesktopScreens().
#define KOLVEXA_SHELL_TEST_MAIN(TestObject)                                                                            \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        ShellFixture::useDesktopScreens();                                                                             \
        QGuiApplication app(argc, argv);                                                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
