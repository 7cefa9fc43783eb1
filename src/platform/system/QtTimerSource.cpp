#include "system/QtTimerSource.h"

#include <QObject>
#include <QTimer>

namespace {

// The context of a Qt single shot: destroying it cancels the shot. The shot's own timer object
// is Qt's, so the callback may destroy this one while it runs.
class ContextTimer : public TimerSource::Timer
{
public:
    ContextTimer(std::chrono::milliseconds delay, std::function<void()> fired)
    {
        // Waits of a second and more need no precision; coarse timers let the system batch wake-ups.
        QTimer::singleShot(delay, Qt::CoarseTimer, &m_context, std::move(fired));
    }

private:
    QObject m_context;
};

} // namespace

std::unique_ptr<TimerSource::Timer> QtTimerSource::singleShot(
    std::chrono::milliseconds delay, std::function<void()> fired)
{
    return std::make_unique<ContextTimer>(delay, std::move(fired));
}
