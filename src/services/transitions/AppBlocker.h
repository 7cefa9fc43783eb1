#pragma once

// Hides the user's blocked applications while the engine says they must stay out of sight: every
// running one when switched on, and each again the moment it comes to the front while on. It
// switches itself off unless renewed, so a stalled engine cannot keep the user locked out. It
// also notes when a blocked application last came to the front, which the engine reads as the
// user coming back to work.

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class Clock;
class QSettings;
class WindowSystem;

class AppBlocker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)

public:
    static constexpr auto settingsKey = "appBlocker.bundleIDs";

    struct Options
    {
        // Where the last assigned set is kept between runs.
        QSettings *settings = nullptr;
        // The real time, without a test clock: when a blocked application came to the front.
        const Clock *clock = nullptr;
        // A dry run hides nothing and writes a line for each application it would have hidden.
        bool dryRun = false;
        // Where those lines go; the standard output when none.
        std::function<void(const QString &line)> console;
    };

    AppBlocker(WindowSystem &windowSystem, Options options, QObject *parent = nullptr);

    const QSet<QString> &bundleIDs() const { return m_bundleIDs; }
    // Takes effect at the next sweep and activation; hidden applications that leave the set stay
    // hidden. Every assignment is stored, also one of the same set.
    void setBundleIDs(const QSet<QString> &ids);

    bool isActive() const { return m_active; }
    // On (or kept on), hides what runs now, and off again `seconds` later unless renewed.
    void enable(int seconds);
    // Off at once; nothing is shown again.
    void disable();

    // When an application of the set last came to the front while on; never cleared.
    const std::optional<QDateTime> &lastBlockedActivation() const { return m_lastBlockedActivation; }
    // The pending switch-off, for those who check it is renewed.
    const QTimer &stopTimer() const { return m_stop; }

Q_SIGNALS:
    void bundleIDsChanged();
    void isActiveChanged();

private:
    void sweep();
    void activated(const QString &appId);
    bool blocks(const QString &desktopId) const;
    void wouldHide(const QString &appId) const;

    WindowSystem &m_windowSystem;
    Options m_options;
    QSet<QString> m_bundleIDs;
    bool m_active = false;
    std::optional<QDateTime> m_lastBlockedActivation;
    QMetaObject::Connection m_activations;
    QTimer m_stop;
};
