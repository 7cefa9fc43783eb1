#include "StatusPillController.h"

#include "StatusPillModel.h"
#include "WindowSystem.h"
#include "kit/VisibleCards.h"
#include "state/AppState.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include <cmath>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPill, "com.zelmo.kolvexa.pill")

namespace {

// Where the pill hangs without a screen.
const QRect noScreen(0, 0, 1440, 900);

} // namespace

StatusPillController::StatusPillController(Options options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_card(*options.timers, [ws = options.windowSystem] { return ws ? QPointF(ws->pointer().position) : QPointF(); })
    , m_model(std::make_unique<StatusPillModel>(
          *options.texts, [state = options.state] { return state ? state->calendar().timeZone() : QTimeZone::utc(); },
          m_card))
{
    m_model->onDragEnter = [this] {
        m_dragOpen = true;
        sample();
    };
    // The card's changes are looked at on the next turn, when they are complete.
    connect(&m_card, &DetailCardModel::pinnedIDChanged, this, &StatusPillController::sampleLater);
    connect(&m_card, &DetailCardModel::wantsKeyChanged, this, &StatusPillController::sampleLater);
    if (m_options.state) {
        connect(m_options.state, &AppState::planChanged, this, [this] {
            if (const BannerInfo *banner = m_model->banner(); banner && m_hover.inUse())
                finishIfStale(*banner);
        });
    }
}

StatusPillController::~StatusPillController()
{
    if (m_panel) {
        m_panel->removeEventFilter(this);
        disconnect(m_panel, nullptr, this, nullptr);
        delete m_panel;
    }
}

void StatusPillController::setEngine(QQmlEngine *engine)
{
    m_engine = engine;
}

void StatusPillController::makePanel()
{
    if (m_panel || !m_engine)
        return;
    if (!m_component) {
        m_component = new QQmlComponent(m_engine.data(), m_engine.data());
        m_component->setData("import Kolvexa.Pill\nStatusPillPanel {}\n", QUrl(u"qrc:/kolvexa/StatusPillHost.qml"_s));
    }
    // Qt 6.4 crashes creating from a component that failed to load, instead of returning null.
    if (!m_component->isReady()) {
        qCWarning(lcPill) << "the status pill could not be made:" << m_component->errorString();
        return;
    }
    QObject *object = m_component->createWithInitialProperties({ { u"model"_s, QVariant::fromValue(m_model.get()) } });
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcPill) << "the status pill could not be made:" << m_component->errorString();
        delete object;
        return;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    m_panel = window;
    m_root = window->findChild<QQuickItem *>(u"pillRoot"_s);
    if (m_options.windowSystem) {
        m_options.windowSystem->makeFloatingPanel(window);
        // Without a compositor the clear corners around the row or the card would show black.
        new VisibleCards(*m_options.windowSystem, window, { u"pillRow"_s, u"pillCard"_s }, window);
    }
    window->installEventFilter(this);
    // The card's text fields have the keyboard only while the panel does: losing it closes the
    // card, which folds the pill.
    connect(window, &QWindow::activeChanged, this, [this] {
        if (!m_panel)
            return;
        const BannerInfo *banner = m_model->banner();
        const bool open = m_hover.phase == PillHover::Phase::Expanded || m_hover.phase == PillHover::Phase::Pinned;
        // Whatever gives the open card's panel the keyboard pins the card; only the moment it
        // does: a card closed by Escape stays closed in the still active panel.
        if (m_panel->isActive() && banner && open && !m_card.pinnedID())
            m_card.pin(banner->item.id, false);
        if (!m_panel->isActive())
            m_card.close();
        sampleLater();
    });
    if (m_root) {
        // Sizes are applied on the next turn, never in the middle of the scene's layout.
        const auto follow
            = [this] { QMetaObject::invokeMethod(this, &StatusPillController::placeToContent, Qt::QueuedConnection); };
        connect(m_root, &QQuickItem::implicitWidthChanged, this, follow);
        connect(m_root, &QQuickItem::implicitHeightChanged, this, follow);
    }
}

void StatusPillController::placeToContent()
{
    if (m_root)
        place(QSizeF(m_root->implicitWidth(), m_root->implicitHeight()));
}

void StatusPillController::place(QSizeF size)
{
    if (!m_panel || size.width() <= 0 || size.height() <= 0)
        return;
    QScreen *screen = QGuiApplication::primaryScreen();
    QRect area = noScreen;
    if (screen)
        area = m_options.windowSystem ? m_options.windowSystem->usableArea(screen) : screen->availableGeometry();
    const QSize whole(int(std::ceil(size.width())), int(std::ceil(size.height())));
    const QRect target(QPoint(area.left() + (area.width() - whole.width()) / 2, area.top() + topGap), whole);
    if (m_panel->geometry() != target)
        m_panel->setGeometry(target);
}

void StatusPillController::show(const StatusPillContent &content, const StatusPillActions &actions)
{
    if (m_hover.inUse()) {
        const BannerInfo *current = m_model->banner();
        const auto *next = std::get_if<StatusPillContent::Upcoming>(&content.value);
        if (current && next && current->item.id == next->banner.item.id) {
            // A newer minute count or an edited title of the same block shows at once.
            setContent(content, actions);
            m_deferred = nullptr;
            return;
        }
        m_deferred = [self = QPointer(this), content, actions] {
            if (self)
                self->show(content, actions);
        };
        return;
    }
    m_deferred = nullptr;
    if (m_model->content() == content) {
        const bool visible = m_panel && m_panel->isVisible();
        setContent(content, actions);
        if (visible)
            return;
    } else {
        setContent(content, actions);
    }
    makePanel();
    if (m_panel) {
        placeToContent();
        // Floating panels take no keyboard when shown: the user's window stays active.
        m_panel->show();
        m_panel->raise();
    }
    if (m_previewOpen)
        sample();
}

void StatusPillController::hide(bool force)
{
    if (m_hover.inUse() && !force) {
        m_deferred = [self = QPointer(this)] {
            if (self)
                self->hide(false);
        };
        return;
    }
    fold();
    m_deferred = nullptr;
    m_model->setContent(std::nullopt);
    m_engineActions.reset();
    if (m_panel)
        m_panel->hide();
}

void StatusPillController::openForPreview()
{
    m_previewOpen = true;
    sample();
}

void StatusPillController::setContent(const StatusPillContent &content, const StatusPillActions &actions)
{
    m_engineActions = actions;
    StatusPillActions own = actions;
    own.dismissBanner = [self = QPointer(this)] {
        if (self)
            self->dismissBanner();
    };
    m_model->setActions(std::move(own));
    m_model->setContent(content);
}

void StatusPillController::dismissBanner()
{
    fold();
    m_deferred = nullptr;
    if (m_engineActions && m_engineActions->dismissBanner)
        m_engineActions->dismissBanner();
    else
        hide(false);
}

void StatusPillController::fold()
{
    m_card.close();
    m_hover = PillHover { PillHover::Phase::Collapsed, std::nullopt, true };
    m_hoverTimer.reset();
    m_model->setExpanded(false);
    m_dragOpen = false;
}

void StatusPillController::finish(bool acknowledge)
{
    fold();
    m_deferred = nullptr;
    if (acknowledge && m_engineActions && m_engineActions->dismissBanner)
        m_engineActions->dismissBanner();
    else
        hide(false);
}

bool StatusPillController::finishIfStale(const BannerInfo &banner)
{
    if (!m_options.state)
        return false;
    const QList<PlanItem> &items = m_options.state->plan().items;
    const auto found
        = std::find_if(items.begin(), items.end(), [&](const PlanItem &item) { return item.id == banner.item.id; });
    if (found != items.end() && found->status == ItemStatus::Open && found->start == banner.item.start)
        return false;
    // Done or skipped is taken note of; moved or gone ends the pill without that.
    finish(found != items.end() && found->status != ItemStatus::Open);
    return true;
}

void StatusPillController::sampleLater()
{
    m_sampleLater.request();
}

void StatusPillController::sample()
{
    m_hoverTimer.reset();
    const BannerInfo *banner = m_model->banner();
    // Only a coming block unfolds; the other contents never leave the row.
    if (!banner)
        return;
    if (m_hover.inUse() && finishIfStale(*banner))
        return;
    if (m_card.wantsKey()) {
        m_card.clearWantsKey();
        if (m_panel && m_options.windowSystem) {
            m_options.windowSystem->activate(m_panel, m_userTime);
            m_panel->raise();
        }
    }

    PillHoverInput input;
    PointerState pointer;
    if (m_options.windowSystem)
        pointer = m_options.windowSystem->pointer();
    input.inside = m_panel && m_panel->isVisible() && m_panel->geometry().contains(pointer.position);
    input.pressed = pointer.buttons != Qt::NoButton;
    if (!input.pressed)
        m_dragOpen = false;
    input.keep = m_dragOpen || m_previewOpen;
    input.pinned = m_card.pinnedID().has_value();
    input.now = m_options.clock ? double(m_options.clock->monotonicMs()) / 1000.0 : 0;

    const PillHoverStep step = PillHoverRules::decide(m_hover, input);
    m_hover = step.hover;
    if (step.change != PillHoverStep::Change::None)
        animate(step.change == PillHoverStep::Change::Unfold);
    if (step.collapsed() && m_deferred) {
        // The change of the engine that waited for the fold.
        const auto deferred = std::exchange(m_deferred, nullptr);
        deferred();
        if (m_hover.inUse())
            return;
    }
    if (step.recheckIn && m_options.timers) {
        const auto wait = std::chrono::milliseconds(qint64(std::ceil(*step.recheckIn * 1000)));
        m_hoverTimer = m_options.timers->singleShot(wait, [this] { sample(); });
    }
}

void StatusPillController::animate(bool expanded)
{
    // The views animate the change themselves, gently when motion is reduced.
    m_model->setExpanded(expanded);
    if (!expanded && m_panel && m_panel->contentItem())
        m_panel->contentItem()->forceActiveFocus();
}

bool StatusPillController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_panel)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseButtonRelease:
        sample();
        return false;
    case QEvent::DragLeave:
    case QEvent::Drop:
        // The drag that held the card open has passed on or ended here: from now on the pointer
        // decides again, after the drop has been handled.
        m_dragOpen = false;
        sampleLater();
        return false;
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        m_userTime = quint32(press->timestamp());
        // A click on the open card pins it and gives it the keyboard.
        const BannerInfo *banner = m_model->banner();
        if (banner && m_model->expanded() && press->button() == Qt::LeftButton && !m_card.pinnedID())
            m_card.pin(banner->item.id, true);
        return false;
    }
    default:
        return false;
    }
}

#include "moc_StatusPillController.cpp"
