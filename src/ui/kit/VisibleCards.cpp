/*
 * Turns named scene items into whole-pixel rectangles with radii and hands the list to the window
 * system. Geometry and visibility signals lead to one method, which rebuilds the full list and
 * compares it with the last one sent.
 */
#include "VisibleCards.h"

#include <QQuickItem>
#include <QQuickWindow>

VisibleCards::VisibleCards(WindowSystem &windows, QQuickWindow *window, const QStringList &itemNames, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
    , m_window(window)
{
    if (!window)
        return;
    for (const QString &name : itemNames) {
        auto *item = window->findChild<QQuickItem *>(name);
        if (!item)
            continue;
        m_items.append(item);
        // The cards sit in a fixed frame of the window; they move within it and change their size.
        for (auto signal : { &QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                 &QQuickItem::heightChanged, &QQuickItem::visibleChanged })
            connect(item, signal, this, &VisibleCards::update);
    }
    connect(window, &QWindow::widthChanged, this, &VisibleCards::update);
    connect(window, &QWindow::heightChanged, this, &VisibleCards::update);
    update();
}

void VisibleCards::update()
{
    if (!m_window)
        return;
    QList<VisibleCard> cards;
    for (const QPointer<QQuickItem> &item : std::as_const(m_items)) {
        // Items destroyed since the lookup read as null here and drop out of the list.
        if (!item || !item->isVisible() || item->opacity() <= 0)
            continue;
        // Rounds outward so no edge is cut: x 10.4 with width 20.2 ends at 30.6 and becomes 10 to
        // 31.
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        cards.append({ rect.toAlignedRect(), item->property("radius").toInt() });
    }
    // The flag lets an empty first list through, which would otherwise equal the initial m_told.
    if (m_toldOnce && cards == m_told)
        return;
    m_toldOnce = true;
    m_told = cards;
    m_windows.setVisibleCards(m_window, cards);
}

#include "moc_VisibleCards.cpp"
