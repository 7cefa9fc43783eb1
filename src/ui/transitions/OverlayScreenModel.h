#pragma once

// One full-screen screen for its view: its kind, its countdown, and its buttons, each of which
// runs a callback of the screen (with the typed text where the screen asks for a reason). The
// screens of each kind are drawn from it by the views.

#include "transitions/OverlayClock.h"
#include "transitions/ScreenContent.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class OverlayScreenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The overlay windows make one per screen.")
    // "blockStart", "escalation", "postponeLimit", "sittingGuard", "checkout", "checkIn",
    // "feierabend" or "whyPrompt".
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(OverlayClock *clock READ clock CONSTANT)
    // The names of the screen's actions, in the screen's order.
    Q_PROPERTY(QStringList actions READ actions CONSTANT)
    // Whether the screen asks for a typed reason.
    Q_PROPERTY(bool takesReason READ takesReason CONSTANT)
    // The last reason action refused its text.
    Q_PROPERTY(bool rejected READ rejected NOTIFY rejectedChanged)

public:
    OverlayScreenModel(const ScreenContent &screen, OverlayClock *clock, QObject *parent = nullptr);

    QString kind() const { return m_kind; }
    OverlayClock *clock() const { return m_clock; }
    QStringList actions() const { return m_names; }
    bool takesReason() const { return m_takesReason; }
    bool rejected() const { return m_rejected; }

    // Runs the action of that name; `reason` is what the user typed, for the actions that take one.
    Q_INVOKABLE void trigger(const QString &name, const QString &reason = {});

Q_SIGNALS:
    void rejectedChanged();

private:
    void add(const QString &name, std::function<void()> action);
    void addReason(const QString &name, std::function<bool(const QString &)> action);

    QString m_kind;
    QPointer<OverlayClock> m_clock;
    QStringList m_names;
    QHash<QString, std::function<void(const QString &)>> m_actions;
    bool m_takesReason = false;
    bool m_rejected = false;
};
