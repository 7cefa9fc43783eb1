#pragma once

// The state of one floating detail card and the rules that open it after a hover delay, keep it
// open while the pointer travels from its anchor to the card, pin it and close it. Owns no window
// and draws nothing. Rectangles and points are in global screen coordinates (top-left origin).

#include "TimerSource.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

class DetailCardModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString hoverID READ hoverIDText NOTIFY hoverIDChanged)
    Q_PROPERTY(QString pinnedID READ pinnedIDText NOTIFY pinnedIDChanged)
    // The item the card shows: the pinned one, else the hovered one; empty when closed.
    Q_PROPERTY(QString shownID READ shownID NOTIFY shownIDChanged)
    Q_PROPERTY(QRectF anchor READ anchorRect WRITE setAnchorRect NOTIFY anchorChanged)
    Q_PROPERTY(double sidebarEdge READ sidebarEdge WRITE setSidebarEdge NOTIFY sidebarEdgeChanged)
    Q_PROPERTY(double cardHeight READ cardHeight WRITE setCardHeight NOTIFY cardHeightChanged)
    Q_PROPERTY(double arrowFromTop READ arrowFromTop WRITE setArrowFromTop NOTIFY arrowFromTopChanged)
    Q_PROPERTY(bool wantsKey READ wantsKey NOTIFY wantsKeyChanged)

public:
    static constexpr std::chrono::milliseconds hoverDelay { 300 };

    // `pointer` gives the pointer's global position, asked when a hover ends.
    DetailCardModel(TimerSource &timers, std::function<QPointF()> pointer, QObject *parent = nullptr);
    ~DetailCardModel() override;

    const std::optional<QString> &hoverID() const { return m_hoverID; }
    const std::optional<QString> &pinnedID() const { return m_pinnedID; }
    QString hoverIDText() const { return m_hoverID.value_or(QString()); }
    QString pinnedIDText() const { return m_pinnedID.value_or(QString()); }
    QString shownID() const { return m_pinnedID.value_or(m_hoverID.value_or(QString())); }
    const std::optional<QRectF> &anchor() const { return m_anchor; }
    QRectF anchorRect() const { return m_anchor.value_or(QRectF()); }
    double sidebarEdge() const { return m_sidebarEdge; }
    double cardHeight() const { return m_cardHeight; }
    double arrowFromTop() const { return m_arrowFromTop; }
    const std::optional<QRectF> &panelFrame() const { return m_panelFrame; }
    bool wantsKey() const { return m_wantsKey; }
    bool hasPendingHover() const { return m_pending.has_value(); }

    // The item under the pointer (none: over no item), on every pointer move of the host.
    Q_INVOKABLE void hover(const QString &id);
    void hover(const std::optional<QString> &id);
    // Whether a card stays open for a pointer at `point`.
    bool holds(QPointF point) const;
    // Pins the item's card; `takeKeys` asks that the card's panel take the keyboard.
    Q_INVOKABLE void pin(const QString &id, bool takeKeys);
    Q_INVOKABLE void close();

    void setAnchor(const std::optional<QRectF> &anchor);
    void setAnchorRect(const QRectF &anchor) { setAnchor(anchor.isNull() ? std::nullopt : std::optional(anchor)); }
    void setSidebarEdge(double x);
    void setCardHeight(double height);
    void setArrowFromTop(double distance);
    void setPanelFrame(const std::optional<QRectF> &frame) { m_panelFrame = frame; }
    // Whoever honours the request clears it.
    void clearWantsKey() { setWantsKey(false); }
    // Where the card is drawn: a click inside it keeps a pinned card, one elsewhere closes it.
    Q_INVOKABLE void setCardArea(QWindow *window, const QRectF &rectInWindow);

Q_SIGNALS:
    void hoverIDChanged();
    void pinnedIDChanged();
    void shownIDChanged();
    void anchorChanged();
    void sidebarEdgeChanged();
    void cardHeightChanged();
    void arrowFromTopChanged();
    void wantsKeyChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dropPending();
    void setHoverID(const std::optional<QString> &id);
    void setPinnedID(const std::optional<QString> &id);
    void setWantsKey(bool wants);
    void watchInput(bool on);

    TimerSource &m_timers;
    std::function<QPointF()> m_pointer;
    std::optional<QString> m_hoverID;
    std::optional<QString> m_pinnedID;
    std::optional<QRectF> m_anchor;
    double m_sidebarEdge = 0;
    double m_cardHeight = 0;
    double m_arrowFromTop = 0;
    std::optional<QRectF> m_panelFrame;
    bool m_wantsKey = false;
    QPointer<QWindow> m_cardWindow;
    QRectF m_cardRect;
    std::optional<QString> m_pending;
    std::unique_ptr<TimerSource::Timer> m_pendingTimer;
    bool m_watchingInput = false;
};
