#pragma once

// The two floating hand-off windows: the one before a break, listing the agent sessions asked
// for a hand-off, and the one after it, offering the hand-offs to carry on from. Each window is
// made on its first showing and kept; its close button hides it, and the next showing brings it
// back where the user left it. Neither takes the keyboard when it comes up. The resume window
// comes up beside a before window on screen, never over it.
//
// The before window keeps its view for good and stays current through its model; the resume
// window gets a new view, with its list taken afresh, on every showing. A hidden window draws
// nothing and its model runs no timer.

#include "HandoffViewModels.h"

#include <QDateTime>
#include <QObject>

#include <memory>

class QQmlEngine;
class QQuickWindow;
class ToolWindow;

class HandoffWindows : public QObject
{
    Q_OBJECT

public:
    static constexpr int width = 520;
    static constexpr int beforeHeight = 520;
    static constexpr int resumeHeight = 620;

    HandoffWindows(QQmlEngine &engine, HandoffViewContext context, QObject *parent = nullptr);
    ~HandoffWindows() override;

    void showBefore(bool activate = false);
    void showResume(const QDateTime &since, bool activate = false);

    // The platform windows once made; for tests.
    QQuickWindow *beforeWindow() const;
    QQuickWindow *resumeWindow() const;
    HandoffBeforeModel &beforeModel() { return *m_beforeModel; }
    HandoffResumeModel &resumeModel() { return *m_resumeModel; }

private:
    HandoffViewContext m_context;
    std::unique_ptr<HandoffBeforeModel> m_beforeModel;
    std::unique_ptr<HandoffResumeModel> m_resumeModel;
    std::unique_ptr<ToolWindow> m_before;
    std::unique_ptr<ToolWindow> m_resume;
    bool m_beforeFollowed = false;
};
