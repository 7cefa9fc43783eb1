/*
 * Keeps one floating window in step with the card model: made when first needed, placed beside the
 * anchor, hidden when there is nothing to show. Changes of the model, sidebar and state do not
 * move the window themselves; they queue one `layout` pass, which decides everything from the
 * values current at that time. Separately, losing activation closes the card unless the newly
 * focused window is marked as keeping it.
 */
#include "DetailPanelController.h"

#include "WindowSystem.h"
#include "kit/VisibleCards.h"
#include "layout/DetailPanelLayout.h"
#include "pill/DetailCardModel.h"
#include "sidebar/SidebarUIState.h"
#include "state/AppState.h"
#include "views/StateView.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcDetailPanel, "kolvexa.detailpanel")

DetailPanelController::DetailPanelController(
    SidebarUIState &ui, AppState &state, WindowSystem &windows, QQmlEngine &engine, QObject *parent)
    : QObject(parent)
    , m_ui(ui)
    , m_model(*ui.detail())
    , m_state(state)
    , m_windows(windows)
    , m_engine(engine)
{
    connect(&m_model, &DetailCardModel::shownIDChanged, this, &DetailPanelController::scheduleLayout);
    connect(&m_model, &DetailCardModel::anchorChanged, this, &DetailPanelController::scheduleLayout);
    connect(&m_model, &DetailCardModel::cardHeightChanged, this, &DetailPanelController::scheduleLayout);
    connect(&m_model, &DetailCardModel::sidebarEdgeChanged, this, &DetailPanelController::scheduleLayout);
    connect(&m_model, &DetailCardModel::wantsKeyChanged, this, &DetailPanelController::scheduleLayout);
    connect(&m_ui, &SidebarUIState::edgeChanged, this, &DetailPanelController::scheduleLayout);
    connect(&m_state, &AppState::planChanged, this, &DetailPanelController::scheduleLayout);
    connect(&m_state, &AppState::remindersChanged, this, &DetailPanelController::scheduleLayout);
    connect(&m_state, &AppState::nowChanged, this, &DetailPanelController::scheduleLayout);
    // Covers a card that was already shown before these connections existed.
    scheduleLayout();
}

// The panel's scene is made for the first card shown, not at start: the program's first frame
// would wait for it, and many days never open a card.
bool DetailPanelController::makePanel()
{
    if (m_panel)
        return true;
    if (m_panelFailed)
        return false;
    // Assumed failed until the end is reached, so each error exit leaves the flag set. Without it,
    // every layout pass would load the scene and log the warning again.
    m_panelFailed = true;
    QQmlComponent component(&m_engine, QUrl(u"qrc:/qt/qml/Kolvexa/Pill/DetailCardPanel.qml"_s));
    // Qt 6.4 crashes creating from a component that failed to load, instead of returning null.
    if (!component.isReady()) {
        qCWarning(lcDetailPanel) << "the detail card panel could not be made:" << component.errorString();
        return false;
    }
    QObject *object = component.createWithInitialProperties({ { u"cardModel"_s, QVariant::fromValue(&m_model) } });
    // The cast also gives null when the scene's root is not a window; that object is then deleted
    // below.
    m_panel = qobject_cast<QQuickWindow *>(object);
    if (!m_panel) {
        qCWarning(lcDetailPanel) << "the detail card panel could not be made:" << component.errorString();
        delete object;
        return false;
    }
    m_panelFailed = false;
    // The destructor deletes the panel, so the QML engine's garbage collector must not own it.
    QQmlEngine::setObjectOwnership(m_panel, QQmlEngine::CppOwnership);
    m_windows.makeFloatingPanel(m_panel);
    // Without a compositor the clear ground around the card and its arrow would show black.
    new VisibleCards(m_windows, m_panel, { u"panelCard"_s, u"arrow"_s }, m_panel);
    connect(m_panel, &QWindow::activeChanged, this, [this] {
        // A panel shown for hovering has never been active, so only a loss that follows a real
        // activation counts as leaving it.
        if (m_panel->isActive())
            m_wasActive = true;
        else if (m_wasActive) {
            m_wasActive = false;
            // The new key window is known only once the change is through.
            QMetaObject::invokeMethod(this, &DetailPanelController::closeUnlessKeyStays, Qt::QueuedConnection);
        }
    });
    return true;
}

DetailPanelController::~DetailPanelController()
{
    if (m_panel) {
        // Deleting a window can change its activation; cutting the connection first keeps that
        // from calling into a controller that is being destroyed.
        disconnect(m_panel, nullptr, this, nullptr);
        delete m_panel;
    }
}

bool DetailPanelController::keepsCard(const QWindow *window)
{
    // A null window, as when another application has the focus, and a window without the property
    // both count as not keeping the card.
    return window && window->property("keepsDetailCard").toBool();
}

void DetailPanelController::closeUnlessKeyStays()
{
    if (!keepsCard(QGuiApplication::focusWindow()))
        m_model.close();
}

void DetailPanelController::scheduleLayout()
{
    // Five changes within one turn of the event loop give a single pass.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the pass runs, so a change caused by the pass itself, such as a newly
            // measured card height, can queue the next one.
            m_layoutPending = false;
            layout();
        },
        Qt::QueuedConnection);
}

void DetailPanelController::hide()
{
    // The frame is withdrawn even if no panel was ever made.
    m_model.setPanelFrame(std::nullopt);
    if (m_panel && m_panel->isVisible())
        m_panel->hide();
}

void DetailPanelController::layout()
{
    const QString id = m_model.shownID();
    const StoredState document = m_state.snapshot();
    const QList<PlanItem> items = StateView(document, m_state.now(), m_state.calendar()).timelineItems();
    // An item can leave the timeline while its identifier is still set in the model; the panel
    // hides then too.
    const bool inTimeline
        = std::any_of(items.cbegin(), items.cend(), [&id](const PlanItem &item) { return item.id == id; });
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRectF> frames;
    // Kept in the same order as `screens`, because the index found among the frames picks the
    // screen below.
    for (QScreen *screen : screens)
        frames.append(screen->geometry());
    if (id.isEmpty() || !inTimeline || !m_model.anchor()) {
        hide();
        return;
    }
    // The card measures its height in the panel; the next pass places it.
    if (!makePanel())
        return;
    // The screen is chosen by its full geometry, but the card is placed within the usable area
    // only.
    const auto screen = DetailPanelLayout::screenFor(*m_model.anchor(), frames);
    const bool dockedLeft = m_ui.dockedLeft();
    const auto placed = screen ? DetailPanelLayout::place(m_windows.usableArea(screens.at(*screen)), *m_model.anchor(),
                            m_model.sidebarEdge(), dockedLeft, m_model.cardHeight())
                               : std::nullopt;
    if (!placed) {
        hide();
        return;
    }
    // Side, arrow and geometry are set before the window is shown, so it does not first appear at
    // its previous place.
    m_panel->setProperty("dockedLeft", dockedLeft);
    m_model.setArrowFromTop(placed->arrowFromTop);
    m_model.setPanelFrame(placed->frame);
    m_panel->setGeometry(placed->frame.toAlignedRect());
    if (m_model.wantsKey()) {
        // The wish is used up once; otherwise each later pass, such as one after a clock change,
        // would activate the panel again.
        m_model.clearWantsKey();
        m_panel->show();
        m_windows.activate(m_panel, 0);
    } else if (!m_panel->isVisible()) {
        // A hovered card takes no keyboard from the application in front.
        m_panel->show();
    }
}

#include "moc_DetailPanelController.cpp"
