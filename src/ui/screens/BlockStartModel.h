#pragma once

// The block-start screen of every display: the block that starts, the one that just ended with
// its three ways to settle it, the next one, the goal the block serves and the countdown ring.
// One model serves all displays, so a block settled on one shows as settled on all.

#include "screens/ScreenContext.h"
#include "transitions/OverlayClock.h"
#include "transitions/ScreenContent.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class BlockStartModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The overlay makes one per screen.")
    Q_PROPERTY(QString category READ category CONSTANT) // raw name, for the tint
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool mustDo READ mustDo CONSTANT)
    Q_PROPERTY(QString firstStep READ firstStep CONSTANT) // empty: no first-step card
    Q_PROPERTY(QString startTime READ startTime CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString goalLine READ goalLine NOTIFY goalLineChanged) // empty: no matching goal
    Q_PROPERTY(bool hasPrevious READ hasPrevious CONSTANT)
    Q_PROPERTY(QString previousTitle READ previousTitle CONSTANT)
    Q_PROPERTY(QString previousSpan READ previousSpan CONSTANT)
    Q_PROPERTY(QString nextLine READ nextLine CONSTANT) // empty: no next block
    Q_PROPERTY(int remaining READ remaining NOTIFY clockChanged)
    Q_PROPERTY(double ringFraction READ ringFraction NOTIFY clockChanged)
    Q_PROPERTY(bool goEnabled READ goEnabled NOTIFY clockChanged)
    // "", "done", "tomorrow" or "replanned".
    Q_PROPERTY(QString resolution READ resolution NOTIFY resolutionChanged)
    Q_PROPERTY(QString resolvedText READ resolvedText NOTIFY resolutionChanged)

public:
    enum class Resolution { Done, Tomorrow, Replanned };

    BlockStartModel(Screen::BlockStart screen, OverlayClock *clock, ScreenContext context, QObject *parent = nullptr);

    OverlayClock *clock() const { return m_clock; }
    QString category() const;
    QString title() const { return m_screen.info.item.title; }
    bool mustDo() const { return m_screen.info.item.isMustDo; }
    QString firstStep() const { return m_screen.info.item.firstStep.value_or(QString()); }
    QString startTime() const;
    QString subtitle() const;
    QString goalLine() const;
    bool hasPrevious() const { return m_screen.info.previous.has_value(); }
    QString previousTitle() const;
    QString previousSpan() const;
    QString nextLine() const;
    int remaining() const;
    double ringFraction() const;
    bool goEnabled() const;
    QString resolution() const;
    QString resolvedText() const;

    // Settles the block that just ended, once per screen; nothing without one.
    void resolve(Resolution resolution);
    // "done", "tomorrow" or "replanned", from the card's buttons.
    Q_INVOKABLE void resolve(const QString &resolution);
    // The go button: closes the screen on every display.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void goalLineChanged();
    void clockChanged();
    void resolutionChanged();

private:
    Screen::BlockStart m_screen;
    QPointer<OverlayClock> m_clock;
    ScreenContext m_context;
    std::optional<Resolution> m_resolution;
};
