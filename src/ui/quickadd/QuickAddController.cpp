#include "QuickAddController.h"

#include "FloatingPanelPlace.h"
#include "WindowSystem.h"
#include "kit/VisibleCards.h"
#include "quickadd/QuickAddPanelPosition.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <functional>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcQuickAddPanel, "com.zelmo.kolvexa.quickadd")

namespace {

// Holds the pointer for a panel that never got the keyboard, so that a click outside it is
// still heard and closes it, as it would a panel that had the keyboard and lost it.
class QuickAddOutsideClick : public QObject
{
public:
    QuickAddOutsideClick(QWindow *panel, std::function<void()> close)
        : QObject(panel)
        , m_panel(panel)
        , m_close(std::move(close))
    {
        panel->installEventFilter(this);
        panel->setMouseGrabEnabled(true);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_panel || event->type() != QEvent::MouseButtonPress)
            return false;
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        if (QRectF(QPointF(), m_panel->size()).contains(at))
            return false;
        m_panel->setMouseGrabEnabled(false);
        m_close();
        return true;
    }

private:
    QWindow *m_panel;
    std::function<void()> m_close;
};

} // namespace

QuickAddController::QuickAddController(
    WindowSystem &windows, QQmlEngine &engine, QByteArray panelSource, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
    , m_engine(engine)
    , m_panelSource(std::move(panelSource))
{
    connect(&m_windows, &WindowSystem::hotKeyPressed, this, &QuickAddController::toggle);
    // The hint stops promising a key that no longer works and names the one that does.
    connect(&m_windows, &WindowSystem::hotKeyChanged, this, &QuickAddController::setHotKey);
    connect(&m_windows, &WindowSystem::keyboardRefused, this, [this](QWindow *window) {
        if (window && window == m_panel && !window->isActive())
            new QuickAddOutsideClick(
                window, [this] { QMetaObject::invokeMethod(this, &QuickAddController::hide, Qt::QueuedConnection); });
    });
}

QuickAddController::~QuickAddController()
{
    hide();
}

void QuickAddController::start()
{
    if (m_started && hotKeyRegistered())
        return;
    m_started = true;
    // The window system logs why a registration failed.
    setHotKey(m_windows.registerHotKey());
}

void QuickAddController::setHotKey(QuickAddHotKey key)
{
    if (key == m_hotKey)
        return;
    m_hotKey = key;
    Q_EMIT hotKeyRegisteredChanged();
}

void QuickAddController::toggle(quint32 timestamp)
{
    if (m_panel && m_panel->isVisible())
        hide();
    else
        show(timestamp);
}

void QuickAddController::open(quint32 timestamp)
{
    if (!m_panel || !m_panel->isVisible()) {
        show(timestamp);
        return;
    }
    m_panel->raise();
    m_windows.activate(m_panel, timestamp);
}

void QuickAddController::show(quint32 timestamp)
{
    hide();
    if (!m_component) {
        m_component = std::make_unique<QQmlComponent>(&m_engine);
        m_component->setData(m_panelSource, QUrl(u"qrc:/kolvexa/QuickAddPanelHost.qml"_s));
    }
    QObject *object = m_component->create();
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcQuickAddPanel) << "the quick-add panel could not be made:" << m_component->errorString();
        delete object;
        return;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    m_windows.makeFloatingPanel(window);
    place(window);
    // Without a compositor the clear ground around the card would show black.
    new VisibleCards(m_windows, window, { u"quickAddView"_s }, window);

    const int closeSignal = window->metaObject()->indexOfSignal("closeRequested()");
    if (closeSignal >= 0) {
        // Queued: the view asks from inside its own handlers, and the panel is destroyed here.
        QMetaObject::connect(window, closeSignal, this, metaObject()->indexOfMethod("hide()"), Qt::QueuedConnection);
    }
    m_panelWasActive = false;
    connect(window, &QWindow::activeChanged, this, [this, window] {
        if (window != m_panel)
            return;
        // Losing the keyboard to another window (a click elsewhere) closes the panel.
        if (window->isActive())
            m_panelWasActive = true;
        else if (m_panelWasActive)
            QMetaObject::invokeMethod(this, &QuickAddController::hide, Qt::QueuedConnection);
    });

    m_panel = window;
    window->show();
    m_windows.activate(window, timestamp);
    Q_EMIT panelChanged();
}

void QuickAddController::hide()
{
    QQuickWindow *window = m_panel;
    if (!window)
        return;
    m_panel = nullptr;
    // Nothing of the closing window may call back into the controller.
    disconnect(window, nullptr, this, nullptr);
    window->setMouseGrabEnabled(false);
    window->hide();
    window->deleteLater();
    Q_EMIT panelChanged();
}

void QuickAddController::place(QQuickWindow *window) const
{
    window->resize(panelSize);
    if (const auto topLeft = FloatingPanelPlace::topLeft(m_windows, panelSize, QuickAddPanelPosition::topFraction))
        window->setPosition(*topLeft);
}

#include "moc_QuickAddController.cpp"
