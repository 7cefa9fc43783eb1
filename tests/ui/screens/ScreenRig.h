/*
 * Builds a whole overlay for one test and gives short ways to look at it and press its buttons. A
 * test's main calls useTwoDisplays(), each case makes a Rig and presents a screen through its
 * overlay, and the helpers then find items by object name in the host's windows, where index 0 is
 * the first display. Time moves only when a test moves the clock.
 */
#pragma once

// The overlay's screens as the program shows them, on an offscreen desktop of two displays
// (1920 × 1080 beside 1280 × 1024): an in-memory state on a Friday in Berlin, English texts,
// reduced motion, the overlay controller over the real overlay windows, and pictures of what the
// windows show, saved beside the test.

#include "FakeWindowSystem.h"
#include "LocalTime.h"
#include "SimulatedClock.h"
#include "TestPaths.h"
#include "kit/AmbientPolicy.h"
#include "kit/EngineObjects.h"
#include "kit/Motion.h"
#include "kit/Texts.h"
#include "planner/TextLookup.h"
#include "state/AppState.h"
#include "transitions/OverlayController.h"
#include "transitions/OverlayWindows.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

namespace ScreenRig {

using namespace Qt::StringLiterals;

inline const Calendar berlin { QTimeZone("Europe/Berlin") };

// The offscreen platform's two displays; to be called before the application is made.
inline void useTwoDisplays()
{
    // The process id keeps test programs running side by side from overwriting each other's file.
    // applicationPid() is static and works without an application.
    const QString path = QDir::temp().filePath(u"kolvexa-screens-%1.json"_s.arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(R"({"screens": [{"name": "left", "x": 0, "y": 0, "width": 1920, "height": 1080},
                    {"name": "right", "x": 1920, "y": 0, "width": 1280, "height": 1024}]})");
        file.close();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
}

// Searches depth first and returns the first match, or null. It walks visual children, so items
// made by a repeater are found as well. The root must not be null.
inline QQuickItem *find(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = find(child, name))
            return found;
    }
    return nullptr;
}

inline QString pictureFolder()
{
    const QString folder = testScreensFolder();
    QDir().mkpath(folder);
    return folder;
}

struct Rig
{
    // Members are destroyed in reverse order: the overlay goes before the host it uses, and the
    // engine before the objects handed to it.
    SimulatedClock clock { LocalTime::at(berlin, u"2025-03-14 09:00"_s) };
    Texts texts { QLocale(u"en_GB"_s) };
    Motion motion { nullptr };
    AmbientPolicy ambient { nullptr, nullptr };
    std::unique_ptr<AppState> state;
    QQmlEngine engine;
    FakeWindowSystem windows;
    OverlayWindows host { windows };
    OverlayController overlay { host, false };

    Rig()
    {
        state = std::make_unique<AppState>(
            nullptr, clock, berlin, AppState::Options {}, CoreTexts::germanDefault, UiTexts());
        texts.setLanguage(u"en"_s);
        motion.setReduceMotion(true);
        EngineObjects::of(engine).set(state.get()).set(&texts).set(&motion).set(&ambient);
        engine.addImportPath(u"qrc:/qt/qml"_s);
        host.setEngine(&engine);
    }

    // Null when there is no window at that index or nothing is drawn in it yet.
    QQuickItem *root(int window = 0) const
    {
        const QQuickWindow *w = host.windows().value(window);
        return w && !w->contentItem()->childItems().isEmpty() ? w->contentItem()->childItems().first() : nullptr;
    }
    QQuickItem *item(const QString &name, int window = 0) const { return find(root(window), name); }
    bool shows(const QString &name, int window = 0) const
    {
        // isVisible() is also false when a parent is hidden, but ignores opacity.
        const QQuickItem *found = item(name, window);
        return found && found->isVisible();
    }
    QString text(const QString &name, int window = 0) const { return item(name, window)->property("text").toString(); }
    // Raises the item's clicked signal directly, without a pointer: a hidden or disabled button
    // reacts as well, so tests check isEnabled() separately. A failed check here leaves this
    // function, not the calling test.
    void click(const QString &name, int window = 0) const
    {
        QVERIFY(QMetaObject::invokeMethod(item(name, window), "clicked"));
    }
    // Draws what the first display shows and keeps the picture.
    void picture(const QString &name) const
    {
        QQuickWindow *window = host.windows().value(0);
        QVERIFY(window);
        QVERIFY(window->grabWindow().save(QDir(pictureFolder()).filePath(name + u".png"_s)));
    }
};

inline PlanItem item(
    const QString &id, const QString &title, const QString &start, int minutes, Category category = Category::Focus)
{
    PlanItem item;
    item.id = id;
    item.title = title;
    item.start = LocalTime::at(berlin, start);
    // The duration is in seconds: 45 minutes become 2700.
    item.duration = minutes * 60.0;
    item.category = category;
    return item;
}

} // namespace ScreenRig
