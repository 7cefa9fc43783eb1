#include "HandoffWindows.h"

#include "kit/Texts.h"
#include "review/ToolWindow.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

const QUrl handoffBeforeUrl(u"qrc:/qt/qml/Kolvexa/Handoffs/HandoffBeforeView.qml"_s);
const QUrl handoffResumeUrl(u"qrc:/qt/qml/Kolvexa/Handoffs/HandoffResumeView.qml"_s);

// The room between the two cards when they stand side by side.
constexpr int handoffCardGap = 16;

// Where a window of the given place goes so that it covers as little of `card` as the screen's
// room allows: beside it on the right, then the left, below, above; each moved into the room.
QPoint placeBeside(const QRect &card, const QRect &window, const QRect &room)
{
    const auto inside = [&](QRect place) {
        place.moveLeft(std::clamp(place.left(), room.left(), std::max(room.left(), room.right() - place.width() + 1)));
        place.moveTop(std::clamp(place.top(), room.top(), std::max(room.top(), room.bottom() - place.height() + 1)));
        return place;
    };
    const std::array candidates {
        inside(window.translated(card.right() + 1 + handoffCardGap - window.left(), 0)),
        inside(window.translated(card.left() - handoffCardGap - window.width() - window.left(), 0)),
        inside(window.translated(0, card.bottom() + 1 + handoffCardGap - window.top())),
        inside(window.translated(0, card.top() - handoffCardGap - window.height() - window.top())),
    };
    const auto covered = [&](const QRect &place) {
        const QRect both = place.intersected(card);
        return qint64(both.width()) * both.height();
    };
    QRect best = candidates.front();
    for (const QRect &place : candidates) {
        if (covered(place) < covered(best))
            best = place;
    }
    return best.topLeft();
}

} // namespace

HandoffWindows::HandoffWindows(QQmlEngine &engine, HandoffViewContext context, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_beforeModel(std::make_unique<HandoffBeforeModel>(m_context))
    , m_resumeModel(std::make_unique<HandoffResumeModel>(m_context))
{
    // The titles are not drawn; they name the windows towards the desktop.
    const Texts *texts = m_context.texts;
    m_before = std::make_unique<ToolWindow>(
        engine, [texts] { return texts ? texts->R(u"handoff.before.window"_s) : QString(); },
        QSizeF(width, beforeHeight), false, true);
    m_resume = std::make_unique<ToolWindow>(
        engine, [texts] { return texts ? texts->R(u"handoff.resume.window"_s) : QString(); },
        QSizeF(width, resumeHeight), false, true);
    connect(m_before.get(), &ToolWindow::closeRequested, m_before.get(), &ToolWindow::close);
    connect(m_resume.get(), &ToolWindow::closeRequested, m_resume.get(), &ToolWindow::close);
}

HandoffWindows::~HandoffWindows() = default;

QQuickWindow *HandoffWindows::beforeWindow() const
{
    return m_before->window();
}

QQuickWindow *HandoffWindows::resumeWindow() const
{
    return m_resume->window();
}

void HandoffWindows::showBefore(bool activate)
{
    m_before->show(activate, false, [this] {
        return ToolWindow::Root { handoffBeforeUrl, { { u"model"_s, QVariant::fromValue(m_beforeModel.get()) } } };
    });
    // The model's timers follow the window: hidden by its close button, it stops them.
    if (!m_beforeFollowed) {
        m_beforeFollowed = true;
        connect(m_before->window(), &QWindow::visibleChanged, m_beforeModel.get(), &HandoffBeforeModel::setActive);
    }
    m_beforeModel->setActive(true);
}

void HandoffWindows::showResume(const QDateTime &since, bool activate)
{
    const bool wasShown = m_resume->window() && m_resume->window()->isVisible();
    m_resumeModel->load(since);
    m_resume->show(activate, true, [this] {
        return ToolWindow::Root { handoffResumeUrl, { { u"model"_s, QVariant::fromValue(m_resumeModel.get()) } } };
    });
    // Both cards come up centred, and the taller resume card would stand out below the
    // before-break card as if its buttons were that card's: coming up, it stands beside it.
    // A card already on screen stays where it is.
    QQuickWindow *before = m_before->window();
    QQuickWindow *resume = m_resume->window();
    if (wasShown || !before || !before->isVisible() || !resume || !before->geometry().intersects(resume->geometry()))
        return;
    const QScreen *screen = resume->screen() ? resume->screen() : QGuiApplication::primaryScreen();
    if (screen)
        resume->setPosition(placeBeside(before->geometry(), resume->geometry(), screen->availableGeometry()));
}

#include "moc_HandoffWindows.cpp"
