#pragma once

// The grey screen of every display when the user keeps working in a block meant for being away:
// the time now, the countdown, the block's title and one button to say "I'm away".

#include "screens/ScreenContext.h"
#include "transitions/OverlayClock.h"
#include "transitions/ScreenContent.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class EscalationModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The overlay makes one per screen.")
    Q_PROPERTY(QString title READ title CONSTANT)
    // The "still" line with the time now; drawn again each second.
    Q_PROPERTY(QString stillLine READ stillLine NOTIFY clockChanged)
    Q_PROPERTY(QString countdownLine READ countdownLine NOTIFY clockChanged)
    Q_PROPERTY(int remaining READ remaining NOTIFY clockChanged)

public:
    EscalationModel(Screen::Escalation screen, OverlayClock *clock, ScreenContext context, QObject *parent = nullptr);

    OverlayClock *clock() const { return m_clock; }
    QString title() const { return m_screen.item.title; }
    QString stillLine() const;
    QString countdownLine() const;
    int remaining() const { return m_clock ? m_clock->remaining() : 0; }

    Q_INVOKABLE void away();

Q_SIGNALS:
    void clockChanged();

private:
    Screen::Escalation m_screen;
    QPointer<OverlayClock> m_clock;
    ScreenContext m_context;
};
