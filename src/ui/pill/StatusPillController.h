#pragma once

// The floating status pill: the engine's content as a row in a floating panel hung 8 pixels
// under the top of the first screen's usable area, centred; a coming block unfolds under a
// resting pointer into its detail card, which a click pins and gives the keyboard. While the
// user works with the pill, the engine's changes wait until it folds, so the card never changes
// or vanishes under the pointer; the pill ends by itself when its block was done, moved or
// removed.
//
// Hover runs on events, not on a sampler: the panel's enter, leave and button events, changes of
// the card (pinned, asking for the keyboard), of the panel's activity and of the plan, and the one
// single-shot wait the pure hover rules ask for, after which the pointer is looked at once. A
// shown pill the pointer is away from arms nothing.

#include "Clock.h"
#include "TimerSource.h"
#include "kit/QueuedOnce.h"
#include "pill/DetailCardModel.h"
#include "pill/PillHoverRules.h"
#include "pill/StatusPill.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSizeF>

#include <functional>
#include <memory>

class AppState;
class QQmlComponent;
class QQmlEngine;
class QQuickItem;
class StatusPillModel;
class Texts;
class WindowSystem;

class StatusPillController : public QObject, public StatusPill
{
    Q_OBJECT

public:
    // Under the top of the usable area.
    static constexpr int topGap = 8;

    struct Options
    {
        WindowSystem *windowSystem = nullptr;
        TimerSource *timers = nullptr;
        // Its monotonic reading times the hover.
        const Clock *clock = nullptr;
        AppState *state = nullptr;
        const Texts *texts = nullptr;
    };

    // Everything given must outlive the controller.
    explicit StatusPillController(Options options, QObject *parent = nullptr);
    ~StatusPillController() override;

    // The engine that builds the panel's views; the panel is made on the first show after it.
    void setEngine(QQmlEngine *engine);

    void show(const StatusPillContent &content, const StatusPillActions &actions) override;
    void hide(bool force) override;
    // The preview of a dry run: a coming block unfolds and stays unfolded, for good.
    void openForPreview();

    StatusPillModel &model() const { return *m_model; }
    DetailCardModel &card() { return m_card; }
    const PillHover &hover() const { return m_hover; }
    // The panel; none before the first show.
    QQuickWindow *panel() const { return m_panel; }
    // Whether a change of the engine waits for the fold.
    bool hasDeferredChange() const { return bool(m_deferred); }
    // Whether a wait of the hover rules is armed.
    bool waiting() const { return bool(m_hoverTimer); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makePanel();
    void place(QSizeF size);
    void placeToContent();
    void setContent(const StatusPillContent &content, const StatusPillActions &actions);
    void dismissBanner();
    void fold();
    void finish(bool acknowledge);
    bool finishIfStale(const BannerInfo &banner);
    void sample();
    void sampleLater();
    void animate(bool expanded);

    Options m_options;
    DetailCardModel m_card;
    std::unique_ptr<StatusPillModel> m_model;
    QPointer<QQmlEngine> m_engine;
    // A child of the engine, which goes first when the program ends.
    QPointer<QQmlComponent> m_component;
    QPointer<QQuickWindow> m_panel;
    QPointer<QQuickItem> m_root;
    PillHover m_hover;
    std::unique_ptr<TimerSource::Timer> m_hoverTimer;
    std::optional<StatusPillActions> m_engineActions;
    std::function<void()> m_deferred;
    bool m_dragOpen = false;
    bool m_previewOpen = false;
    QueuedOnce m_sampleLater { this, [this] { sample(); } };
    // The window system's time of the last press on the panel: the user action the panel takes
    // the keyboard for.
    quint32 m_userTime = 0;
};
