/*
 * Selects a pane in the shared window model and brings the day window forward. The pane is set
 * before the window is looked for, so a window that has to be opened finds its pane already
 * chosen. An existing window is restored, shown, raised and activated in that order; otherwise the
 * callback from setOpenWindow takes over, and without one nothing opens.
 */
#include "Navigation.h"

#include "MainWindowModel.h"
#include "kit/EngineObjects.h"
#include "state/AppState.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

bool isMinimized(const QWindow *window)
{
    return window->windowStates().testFlag(Qt::WindowMinimized);
}

} // namespace

Navigation::Navigation(MainWindowModel &model, const AppState *state, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_state(state)
{ }

std::optional<QString> Navigation::linkedInPath() const
{
    return m_state ? m_state->view().linkedInPath() : std::nullopt;
}

void Navigation::setOpenWindow(std::function<void()> openWindow)
{
    m_openWindow = std::move(openWindow);
}

void Navigation::open(DayView::Destination destination)
{
    m_model.setPane(destination);
    showWindow();
}

void Navigation::open(const QString &pane)
{
    if (const auto destination = Json::fromRawValue<DayView::Destination>(pane))
        open(*destination);
    else
        showWindow();
}

void Navigation::showWindow()
{
    if (QWindow *window = dayWindow()) {
        // Only the minimized flag is cleared, so a window that was maximized as well comes back
        // maximized.
        if (isMinimized(window))
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->requestActivate();
        return;
    }
    if (m_openWindow)
        m_openWindow();
}

bool Navigation::isShowing(DayView::Destination destination) const
{
    if (m_model.pane() != destination)
        return false;
    const QWindow *window = dayWindow();
    return window && window->isVisible() && !isMinimized(window);
}

QWindow *Navigation::dayWindow()
{
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (!window->objectName().startsWith("day"_L1))
            continue;
        // A hidden window object may still be in the list; it counts as closed, which sends
        // showWindow to the callback.
        if (window->isVisible() || isMinimized(window))
            return window;
    }
    return nullptr;
}

Navigation *Navigation::create(QQmlEngine *, QJSEngine *engine)
{
    return EngineObjects::handOut<Navigation>(engine);
}

#include "moc_Navigation.cpp"
