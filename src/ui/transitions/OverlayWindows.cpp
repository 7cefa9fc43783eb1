#include "transitions/OverlayWindows.h"

#include "WindowSystem.h"
#include "screens/ScreenViews.h"
#include "transitions/OverlayClock.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

// Takes every Escape the window gets, also one typed into a text field, and swallows it.
class EscapeFilter : public QObject
{
public:
    EscapeFilter(std::function<void()> escape, QObject *parent)
        : QObject(parent)
        , m_escape(std::move(escape))
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            if (m_escape)
                m_escape();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_escape;
};

} // namespace

OverlayWindows::OverlayWindows(WindowSystem &windowSystem, ScreenViews::ToolScan toolScan, QObject *parent)
    : OverlayHost(parent)
    , m_windowSystem(windowSystem)
    , m_toolScan(std::move(toolScan))
{
    if (!qGuiApp)
        return;
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watchScreen(screen);
        Q_EMIT screensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &OverlayHost::screensChanged);
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(&m_windowSystem, &WindowSystem::compositingChanged, this, &OverlayWindows::followCover);
}

OverlayWindows::~OverlayWindows()
{
    for (const QPointer<QQuickWindow> &window : std::as_const(m_windows))
        delete window.data();
    delete m_model.data();
}

void OverlayWindows::setEngine(QQmlEngine *engine)
{
    m_engine = engine;
}

void OverlayWindows::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &OverlayHost::screensChanged);
}

void OverlayWindows::show(const ScreenContent &screen, OverlayClock *clock, const std::function<void()> &escape)
{
    closeWindows();
    if (!m_engine) {
        dropModel();
        setCoversDesktop(false);
        return;
    }
    // The same clock is the same showing of a screen: its model stays.
    if (!m_model || m_modelClock != clock) {
        dropModel();
        const ScreenView view
            = ScreenViews::make(screen, clock, *m_engine, m_windowSystem.compositing(), m_toolScan, this);
        m_model = view.model;
        m_component = u"import Kolvexa.Screens\n"_s + view.component + u" {}\n"_s;
        m_modelClock = clock;
    }
    m_escape = escape;
    for (QScreen *display : QGuiApplication::screens()) {
        if (QQuickWindow *window = makeWindow(display))
            m_windows.append(window);
    }
    // Without a compositor even a translucent view shows nothing of the windows below it.
    followCover();
    if (m_windows.isEmpty())
        return;
    // The window under the pointer takes the keyboard, else the first screen's; the application
    // that was active stays the one in front.
    QScreen *underPointer = m_windowSystem.pointer().screen;
    QQuickWindow *key = m_windows.first();
    for (const QPointer<QQuickWindow> &window : std::as_const(m_windows)) {
        if (window && window->screen() == underPointer) {
            key = window;
            break;
        }
    }
    m_windowSystem.activate(key, 0);
}

QQuickWindow *OverlayWindows::makeWindow(QScreen *screen)
{
    QQmlComponent component(m_engine);
    component.setData(m_component.toUtf8(), QUrl(u"qrc:/kolvexa/OverlayWindows.qml"_s));
    auto *window = new QQuickWindow();
    window->setColor(Qt::transparent);
    QObject *root = component.beginCreate(m_engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(root);
    if (!item) {
        qWarning().noquote() << u"Kolvexa: the overlay's view could not be made: "_s + component.errorString();
        delete root;
        delete window;
        return nullptr;
    }
    item->setProperty("screenModel", QVariant::fromValue(m_model.data()));
    component.completeCreate();
    item->setParent(window);
    item->setParentItem(window->contentItem());
    item->setSize(screen->geometry().size());
    QObject::connect(window, &QQuickWindow::widthChanged, item, [item, window] { item->setWidth(window->width()); });
    QObject::connect(window, &QQuickWindow::heightChanged, item, [item, window] { item->setHeight(window->height()); });
    window->installEventFilter(new EscapeFilter(
        [this] {
            // A copy: the escape may close the overlay, which clears the one held here.
            if (const std::function<void()> run = m_escape)
                run();
        },
        window));
    window->setScreen(screen);
    m_windowSystem.makeOverlay(window, screen);
    window->show();
    return window;
}

void OverlayWindows::clear()
{
    closeWindows();
    dropModel();
    setCoversDesktop(false);
}

void OverlayWindows::followCover()
{
    // Without a compositor even a translucent view shows nothing of the windows below it.
    setCoversDesktop(
        !m_windows.isEmpty() && m_windows.size() == QGuiApplication::screens().size() && !m_windowSystem.compositing());
}

void OverlayWindows::setCoversDesktop(bool covers)
{
    if (covers == m_coversDesktop)
        return;
    m_coversDesktop = covers;
    Q_EMIT coversDesktopChanged();
}

void OverlayWindows::dropModel()
{
    // Later, like the windows: a button of the screen may be what closed it. Whatever ends after
    // this (an answer, a scan) finds the model gone and leaves it alone.
    if (m_model)
        m_model->deleteLater();
    m_model = nullptr;
    m_modelClock = nullptr;
}

void OverlayWindows::closeWindows()
{
    m_escape = {};
    // Later, not now: the request to close may come from a button of one of these windows.
    for (const QPointer<QQuickWindow> &window : std::as_const(m_windows)) {
        if (!window)
            continue;
        window->hide();
        window->deleteLater();
    }
    m_windows.clear();
}

#include "moc_OverlayWindows.cpp"
