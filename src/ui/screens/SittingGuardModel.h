#pragma once

// The screen after sitting too long at the blocked applications: how long and where, a bar of the
// applications sat at, and a break now or a reminder later. The title follows the health state.

#include "screens/ScreenContext.h"
#include "transitions/OverlayClock.h"
#include "transitions/ScreenContent.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class SittingGuardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The overlay makes one per screen.")
    Q_PROPERTY(QString label READ label NOTIFY clockChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString body READ body CONSTANT)
    // One entry per stretch: {width, colorIndex}, for a strip of `stripWidth`.
    Q_PROPERTY(QVariantList pieces READ pieces CONSTANT)
    // One entry per application: {name, colorIndex}.
    Q_PROPERTY(QVariantList legend READ legend CONSTANT)

public:
    static constexpr double stripWidth = 628; // the card's 680 less its margins

    SittingGuardModel(
        Screen::SittingGuard screen, OverlayClock *clock, ScreenContext context, QObject *parent = nullptr);

    QString label() const;
    QString title() const;
    QString body() const;
    QVariantList pieces() const;
    QVariantList legend() const;

    Q_INVOKABLE void pause();
    Q_INVOKABLE void later();

Q_SIGNALS:
    void clockChanged();
    void titleChanged();

private:
    Screen::SittingGuard m_screen;
    QPointer<OverlayClock> m_clock;
    ScreenContext m_context;
};
