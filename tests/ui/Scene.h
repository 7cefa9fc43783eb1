#pragma once

// A QML scene of our components in a real window, rendered offscreen with the software
// backend: load, show, find objects by name, grab the picture and keep it as a PNG.

#include "TestPaths.h"
#include "WindowSystemWaits.h"
#include "kit/AmbientPolicy.h"
#include "kit/EngineObjects.h"
#include "kit/Motion.h"
#include "kit/Texts.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace Scenes {

// Where the PNGs of this test run go; kept after the run so they can be looked at.
inline QString pictureFolder()
{
    static const QString folder = [] {
        QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("kolvexa-scenes-XXXXXX")));
        dir.setAutoRemove(false);
        qInfo("scene pictures in %s", qPrintable(dir.path()));
        return dir.path();
    }();
    return folder;
}

// The first item of that name among an item's visual descendants: items that a Repeater made
// are children of the visual parent only, so findChild does not see them.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

class Scene
{
public:
    // A scene file of tests/ui/scenes whose root is an Item; it becomes the window's content.
    // `handOver` adds what the scene's types take from the engine beyond the texts and motion.
    explicit Scene(
        const QString &file, QSize size = { 360, 240 }, const std::function<void(EngineObjects &)> &handOver = {})
    {
        EngineObjects::of(m_engine).set(&m_texts).set(&m_motion).set(&m_ambient);
        if (handOver)
            handOver(EngineObjects::of(m_engine));
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(
            &m_engine, QUrl::fromLocalFile(testPath(KOLVEXA_SOURCE_DIR "/tests/ui/scenes/") + u'/' + file));
        if (component.isError())
            qFatal("scene does not load: %s", qPrintable(component.errorString()));
        m_window = std::make_unique<QQuickWindow>();
        m_window->setColor(QColor(0x0B, 0x0D, 0x14));
        m_window->resize(size);
        m_root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!m_root)
            qFatal("scene root is not an item: %s", qPrintable(component.errorString()));
        m_root->setParentItem(m_window->contentItem());
    }

    ~Scene()
    {
        m_root.reset();
        m_window.reset();
    }

    bool show()
    {
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get(), windowSystemWaitMs);
    }

    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *root() const { return m_root.get(); }
    QQmlEngine &engine() { return m_engine; }
    Texts &texts() { return m_texts; }
    Motion &motion() { return m_motion; }
    AmbientPolicy &ambient() { return m_ambient; }

    template<typename T = QObject> T *find(const QString &name) const
    {
        if (m_root->objectName() == name)
            return qobject_cast<T *>(m_root.get());
        if (T *found = m_root->findChild<T *>(name))
            return found;
        return qobject_cast<T *>(findItem(m_root.get(), name));
    }

    QImage grab(const QString &name) const
    {
        QImage image = m_window->grabWindow();
        image.save(QDir(pictureFolder()).filePath(name + QStringLiteral(".png")));
        return image;
    }

    // The centre of a named item, in window coordinates.
    QPoint centreOf(const QString &name) const
    {
        const auto *item = find<QQuickItem>(name);
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

private:
    // Before the engine, so they outlive what it made.
    Texts m_texts { QLocale::system() };
    Motion m_motion { nullptr };
    // No window system to ask for idle time: away only when a test turns the screen saver on.
    AmbientPolicy m_ambient { nullptr, nullptr };
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_root;
};

// How many pixels of an image are close to a colour.
inline int countColour(const QImage &image, QColor colour, int tolerance = 24)
{
    int count = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qAbs(qRed(line[x]) - colour.red()) <= tolerance && qAbs(qGreen(line[x]) - colour.green()) <= tolerance
                && qAbs(qBlue(line[x]) - colour.blue()) <= tolerance)
                ++count;
    }
    return count;
}

} // namespace Scenes
