#include "ReminderSheetController.h"

#include "AttachmentActions.h"
#include "FloatingPanelPlace.h"
#include "WindowSystem.h"
#include "kit/EngineObjects.h"
#include "kit/VisibleCards.h"
#include "state/AppState.h"

#include <QJSValue>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QSet>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcReminderSheet, "com.zelmo.kolvexa.remindersheet")

ReminderSheetController::ReminderSheetController(
    WindowSystem &windows, AppState &state, QQmlEngine &engine, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
    , m_state(state)
    , m_engine(engine)
{ }

ReminderSheetController::~ReminderSheetController()
{
    // Quitting with the sheet open keeps its image copies, as it keeps everything else unsaved.
    QQuickWindow *window = m_panel;
    m_panel = nullptr;
    delete window;
}

ReminderSheetController *ReminderSheetController::create(QQmlEngine *, QJSEngine *engine)
{
    return EngineObjects::handOut<ReminderSheetController>(engine);
}

void ReminderSheetController::show(const QVariantList &attachments)
{
    if (m_panel) {
        discard(attachments);
        m_panel->raise();
        m_windows.activate(m_panel, 0);
        return;
    }
    if (!m_component) {
        m_component = std::make_unique<QQmlComponent>(&m_engine);
        m_component->setData(
            "import Kolvexa.QuickAdd\nReminderSheetPanel {}\n", QUrl(u"qrc:/kolvexa/ReminderSheetHost.qml"_s));
    }
    QObject *object = m_component->createWithInitialProperties({ { u"initialAttachments"_s, attachments } });
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcReminderSheet) << "the reminder sheet could not be made:" << m_component->errorString();
        delete object;
        // Nobody holds the copies now.
        discard(attachments);
        return;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    m_windows.makeFloatingPanel(window);
    place(window);
    // The sheet grows and shrinks with its rows. A plain resize keeps the place Qt last noted
    // for the window, which after the window manager took the window in was at times its
    // frame's corner, (0,0): each new height goes with the place the sheet opened at.
    const int heightSignal = window->metaObject()->indexOfSignal("wantedHeightChanged()");
    if (heightSignal >= 0)
        QMetaObject::connect(window, heightSignal, this, metaObject()->indexOfMethod("fit()"));
    // Without a compositor the clear ground around the sheet would show black.
    new VisibleCards(m_windows, window, { u"reminderSheet"_s }, window);
    // Queued: the sheet asks from inside its own handlers, and the panel is destroyed here.
    const int closeSignal = window->metaObject()->indexOfSignal("closeRequested(QVariant)");
    if (closeSignal >= 0) {
        QMetaObject::connect(
            window, closeSignal, this, metaObject()->indexOfMethod("close(QVariant)"), Qt::QueuedConnection);
    }
    m_panel = window;
    window->show();
    m_windows.activate(window, 0);
    Q_EMIT panelChanged();
}

void ReminderSheetController::close(const QVariant &discarding)
{
    // From QML the list may come as a script array.
    discard(discarding.metaType() == QMetaType::fromType<QJSValue>() ? discarding.value<QJSValue>().toVariant().toList()
                                                                     : discarding.toList());
    QQuickWindow *window = m_panel;
    if (!window)
        return;
    m_panel = nullptr;
    disconnect(window, nullptr, this, nullptr);
    window->hide();
    window->deleteLater();
    Q_EMIT panelChanged();
}

void ReminderSheetController::discard(const QVariantList &attachments) const
{
    QSet<QString> images;
    for (const QVariant &value : attachments) {
        const std::optional<Attachment> attachment = AttachmentActions::fromMap(value.toMap());
        if (attachment && attachment->kind == Attachment::Kind::Image)
            images.insert(attachment->location);
    }
    if (!images.isEmpty())
        m_state.attachmentFiles().remove(images);
}

void ReminderSheetController::place(QQuickWindow *window)
{
    const QSize size(panelWidth, window->property("wantedHeight").toInt());
    m_topLeft = FloatingPanelPlace::topLeft(m_windows, size, topFraction).value_or(window->position());
    window->setGeometry(QRect(m_topLeft, size));
}

void ReminderSheetController::fit()
{
    if (m_panel)
        m_panel->setGeometry(QRect(m_topLeft, QSize(panelWidth, m_panel->property("wantedHeight").toInt())));
}

#include "moc_ReminderSheetController.cpp"
