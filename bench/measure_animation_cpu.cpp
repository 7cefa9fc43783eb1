// Measures what the always-visible animations cost: CPU time per minute of a visible window of
// the day window's size that shows the breathing mascot, a pulsing overdue mark, both, or the
// same scene standing still; with the weather: one weather glyph of the sidebar badge ("glyph",
// rain, the faster of its two rates), everything together ("all"), and everything while nobody
// watches ("unwatched", which must render no frame). Run it on a real X server (Xvfb is enough):
//
//   xvfb-run -a build/release/bench/measure_animation_cpu
//       [mascot|pulse|both|still|glyph|all|unwatched] [seconds]
//
// It prints CPU seconds per minute, the share of one core and the frames rendered per second.

#include "kit/AmbientPolicy.h"
#include "kit/EngineObjects.h"
#include "kit/Motion.h"
#include "kit/Texts.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

QByteArray scene(const QByteArray &kind)
{
    const bool everything = kind == "all" || kind == "unwatched";
    const bool mascot = kind == "mascot" || kind == "both" || kind == "still" || everything;
    const bool pulse = kind == "pulse" || kind == "both" || kind == "still" || everything;
    const bool glyph = kind == "glyph" || everything;
    const QByteArray alive = kind == "still" ? "false" : "true";
    QByteArray qml = "import QtQuick\nimport Kolvexa.Kit\nItem {\n width: 1440; height: 900\n"
                     " Rectangle { anchors.fill: parent; color: Theme.backdrop }\n";
    if (mascot)
        qml += " MascotImage { x: 60; y: 120; size: 124; pose: \"arbeit\"; alive: " + alive + " }\n";
    if (pulse)
        qml += " Rectangle { x: 400; y: 300; width: 280; height: 64; radius: 12; color: Theme.overdue\n"
               "  OverduePulse { active: "
            + alive + " } }\n";
    if (glyph)
        qml += " WeatherGlyph { x: 1300; y: 40; size: 20; condition: \"rain\" }\n";
    return qml + "}\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QByteArray kind = argc > 1 ? QByteArray(argv[1]) : QByteArray("both");
    const int seconds = argc > 2 ? std::max(5, atoi(argv[2])) : 30;

    Texts texts(QLocale::system());
    Motion motion(nullptr);
    // Nobody is ever away here; the window is the active one, so the animations run.
    AmbientPolicy ambient(nullptr, nullptr);
    // Unwatched: the screen saver is on, so nothing ambient may move.
    ambient.setScreenSaverActive(kind == "unwatched");
    QQmlEngine engine;
    EngineObjects::of(engine).set(&texts).set(&motion).set(&ambient);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(scene(kind), QUrl(QStringLiteral("qrc:/measure.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(1440, 900);
    root->setParentItem(window.contentItem());
    window.show();
    window.requestActivate();

    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&frames] { ++frames; });
    double cpuAtStart = 0;
    // Two seconds to settle (first frames, caches), then the measured stretch.
    QTimer::singleShot(2000, &app, [&] {
        frames = 0;
        cpuAtStart = cpuSeconds();
        QTimer::singleShot(seconds * 1000, &app, [&] {
            const double used = cpuSeconds() - cpuAtStart;
            std::printf("%-6s backend=%-8s %5.2f s CPU per minute  %5.2f %% of one core  %5.1f frames/s\n",
                kind.constData(),
                qPrintable(QQuickWindow::sceneGraphBackend().isEmpty() ? QStringLiteral("default")
                                                                       : QQuickWindow::sceneGraphBackend()),
                used * 60.0 / seconds, used * 100.0 / seconds, double(frames) / seconds);
            app.quit();
        });
    });
    return app.exec();
}
