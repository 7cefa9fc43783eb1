#pragma once

// Seconds since the last input where the X server cannot tell (a Wayland session): asked of
// the desktop's idle monitor on the session bus. Answers come later, so each reading returns
// the last answer and asks anew; without any answer the reading is 0.

#include <QDBusConnection>
#include <QObject>

class SessionIdleTime : public QObject
{
    Q_OBJECT

public:
    explicit SessionIdleTime(const QDBusConnection &bus, QObject *parent = nullptr);

    double seconds();

private:
    enum class Source { Mutter, ScreenSaver, None };

    void ask();

    QDBusConnection m_bus;
    Source m_source = Source::Mutter;
    double m_lastSeconds = 0;
    bool m_asking = false;
};
