#include "ToolWindow.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

Q_LOGGING_CATEGORY(lcToolWindow, "com.zelmo.kolvexa.ui")

namespace {

// Lies under the content of a floating card: a press on the card's background, where no control
// takes it, lets the window manager move the window.
class BackgroundDrag : public QQuickItem
{
public:
    explicit BackgroundDrag(QQuickItem *parent)
        : QQuickItem(parent)
    {
        setAcceptedMouseButtons(Qt::LeftButton);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (window())
            window()->startSystemMove();
        event->accept();
    }
};

// The panel colour of the dark palette: tool windows are dark whatever the desktop's theme.
const QColor darkPanel(0x15, 0x17, 0x1F);

} // namespace

ToolWindow::ToolWindow(
    QQmlEngine &engine, std::function<QString()> title, QSizeF size, bool resizable, bool floating, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_title(std::move(title))
    , m_size(size)
    , m_resizable(resizable)
    , m_floating(floating)
{ }

ToolWindow::~ToolWindow() = default;

QQuickWindow *ToolWindow::window() const
{
    return m_window.get();
}

QQuickItem *ToolWindow::content() const
{
    return m_content;
}

void ToolWindow::show(bool activate, bool refresh, const std::function<Root()> &root)
{
    if (!m_window) {
        m_window = std::make_unique<QQuickWindow>();
        if (m_floating) {
            m_window->setFlags(Qt::Window | Qt::FramelessWindowHint);
            m_window->setColor(Qt::transparent);
            auto *drag = new BackgroundDrag(m_window->contentItem());
            drag->setZ(-1);
            QObject::connect(
                m_window.get(), &QWindow::widthChanged, drag, [drag, this] { drag->setSize(m_window->size()); });
            QObject::connect(
                m_window.get(), &QWindow::heightChanged, drag, [drag, this] { drag->setSize(m_window->size()); });
        } else {
            m_window->setFlags(
                Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
            m_window->setColor(darkPanel);
        }
        m_window->setTitle(m_title ? m_title() : QString());
        const QSize size = m_size.toSize();
        m_window->resize(size);
        if (!m_resizable && !m_floating) {
            m_window->setMinimumSize(size);
            m_window->setMaximumSize(size);
        }
        if (const QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            m_window->setPosition(area.center() - QPoint(size.width() / 2, size.height() / 2));
        }
        setContent(root());
    } else if (refresh) {
        const QRect frame = m_window->geometry();
        setContent(root());
        m_window->setGeometry(frame);
    }

    // Without activation the window comes up beside the user's work, which keeps the keyboard:
    // on X11 Qt then maps it with a user time of 0, which tells the window manager not to focus
    // it. It still takes input, so a click into it makes it the active window.
    m_window->setProperty("_q_showWithoutActivating", !activate);
    m_window->show();
    m_window->raise();
    if (activate)
        m_window->requestActivate();
}

void ToolWindow::close()
{
    if (m_window)
        m_window->close();
}

void ToolWindow::setContent(const Root &root)
{
    if (m_content)
        delete m_content.data();

    QQmlComponent component(&m_engine, root.component);
    QObject *object = component.createWithInitialProperties(root.properties);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qCWarning(lcToolWindow) << "Kolvexa: a tool window's content could not be made:" << component.errorString();
        delete object;
        return;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(m_window->contentItem());
    item->setParentItem(m_window->contentItem());
    m_content = item;

    if (m_floating) {
        // The borderless card takes the size its content asks for.
        const auto follow = [this, item] {
            if (item->implicitWidth() > 0 && item->implicitHeight() > 0)
                m_window->resize(QSizeF(item->implicitWidth(), item->implicitHeight()).toSize());
            item->setSize(QSizeF(item->implicitWidth(), item->implicitHeight()));
        };
        QObject::connect(item, &QQuickItem::implicitWidthChanged, item, follow);
        QObject::connect(item, &QQuickItem::implicitHeightChanged, item, follow);
        follow();
    } else {
        // The window's own size, which is right already before the window is first shown.
        const auto fill = [this, item] { item->setSize(m_window->size()); };
        QObject::connect(m_window.get(), &QWindow::widthChanged, item, fill);
        QObject::connect(m_window.get(), &QWindow::heightChanged, item, fill);
        fill();
    }

    const int closeSignal = item->metaObject()->indexOfSignal("closeRequested()");
    if (closeSignal >= 0) {
        const int relay = metaObject()->indexOfSignal("closeRequested()");
        QMetaObject::connect(item, closeSignal, this, relay);
    }
}

#include "moc_ToolWindow.cpp"
