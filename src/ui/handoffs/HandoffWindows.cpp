#include "HandoffWindows.h"

#include "kit/Texts.h"
#include "review/ToolWindow.h"

#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {

const QUrl handoffBeforeUrl(u"qrc:/qt/qml/Kolvexa/Handoffs/HandoffBeforeView.qml"_s);
const QUrl handoffResumeUrl(u"qrc:/qt/qml/Kolvexa/Handoffs/HandoffResumeView.qml"_s);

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
    m_resumeModel->load(since);
    m_resume->show(activate, true, [this] {
        return ToolWindow::Root { handoffResumeUrl, { { u"model"_s, QVariant::fromValue(m_resumeModel.get()) } } };
    });
}

#include "moc_HandoffWindows.cpp"
