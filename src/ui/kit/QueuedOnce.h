#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

// Runs a function in a later turn of the event loop, once however often it was asked for before
// that turn: a burst of hover, pin and drag changes looks at the pointer once. Kept as a member
// of `context`, whose destruction drops a call still queued.
class QueuedOnce
{
public:
    QueuedOnce(QObject *context, std::function<void()> run)
        : m_context(context)
        , m_run(std::move(run))
    { }

    void request()
    {
        if (m_queued)
            return;
        m_queued = true;
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                m_queued = false;
                m_run();
            },
            Qt::QueuedConnection);
    }

private:
    QObject *m_context;
    std::function<void()> m_run;
    bool m_queued = false;
};
