/*
 * Converts points and rectangles by scaling their offset from a screen's top-left corner and
 * leaving that corner fixed. The overloads that take a screen do the arithmetic; the two without
 * one first pick a screen, by its native area for a root point and by logical overlap for a
 * rectangle. A null screen counts as origin 0,0 and ratio 1, which leaves coordinates as they are.
 */
#include "ScreenPixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace ScreenPixels {

namespace {

qreal ratioOf(const QScreen *screen)
{
    return screen ? screen->devicePixelRatio() : 1.0;
}

QPoint originOf(const QScreen *screen)
{
    return screen ? screen->geometry().topLeft() : QPoint();
}

int scaled(int value, int origin, qreal ratio)
{
    // With origin 1920 and ratio 1.5, 2020 becomes 1920 + 150 = 2070. Halves round away from zero.
    return origin + int(std::lround((value - origin) * ratio));
}

} // namespace

QRect nativeGeometry(const QScreen *screen)
{
    return screen ? toNative(screen->geometry(), screen) : QRect();
}

QPoint toNative(const QPoint &logical, const QScreen *screen)
{
    const QPoint origin = originOf(screen);
    const qreal ratio = ratioOf(screen);
    return { scaled(logical.x(), origin.x(), ratio), scaled(logical.y(), origin.y(), ratio) };
}

QRect toNative(const QRect &logical, const QScreen *screen)
{
    if (logical.isEmpty())
        return {};
    const qreal ratio = ratioOf(screen);
    // Position and size are rounded separately, so touching rectangles can overlap by a pixel: at
    // ratio 1.5, offset 1 with width 1 covers 2 to 3, while offset 2 starts at 3.
    return QRect(toNative(logical.topLeft(), screen),
        QSize(int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio))));
}

QRect toLogical(const QRect &native, const QScreen *screen)
{
    if (native.isEmpty())
        return {};
    const QPoint origin = originOf(screen);
    const qreal ratio = ratioOf(screen);
    // Going back to native may not restore the pixel: at ratio 2, offset 1 gives 0.5, rounds to 1
    // and returns as 2.
    const auto back = [ratio](int value, int from) { return from + int(std::lround((value - from) / ratio)); };
    return QRect(QPoint(back(native.left(), origin.x()), back(native.top(), origin.y())),
        QSize(int(std::lround(native.width() / ratio)), int(std::lround(native.height() / ratio))));
}

QPoint toLogical(const QPoint &native)
{
    const QScreen *holder = QGuiApplication::primaryScreen();
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (nativeGeometry(screen).contains(native)) {
            holder = screen;
            break;
        }
    }
    const QPoint origin = originOf(holder);
    const qreal ratio = ratioOf(holder);
    return { origin.x() + int(std::lround((native.x() - origin.x()) / ratio)),
        origin.y() + int(std::lround((native.y() - origin.y()) / ratio)) };
}

QRect toNative(const QRect &logical)
{
    const QScreen *holder = QGuiApplication::primaryScreen();
    // Starting below zero lets the first listed screen win even without overlap; the primary one
    // stays only when the list is empty.
    qint64 best = -1;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(logical);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // On equal areas the screen listed earlier is kept.
        if (area > best) {
            best = area;
            holder = screen;
        }
    }
    return toNative(logical, holder);
}

} // namespace ScreenPixels
