#pragma once

// The screen for a task put off as often as the limit allows: how often, the task and when it was
// planned, and three answers (do it now, hand it to an agent, strike it), each closing the screen.

#include "screens/ScreenContext.h"
#include "transitions/ScreenContent.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class PostponeLimitModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The overlay makes one per screen.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString itemTitle READ itemTitle CONSTANT)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    Q_PROPERTY(QString doNowLabel READ doNowLabel CONSTANT)

public:
    PostponeLimitModel(Screen::PostponeLimit screen, ScreenContext context, QObject *parent = nullptr);

    QString title() const;
    QString itemTitle() const { return m_screen.item.title; }
    QString detail() const;
    QString doNowLabel() const;

    Q_INVOKABLE void doNow();
    Q_INVOKABLE void handToAgent();
    Q_INVOKABLE void strike();

private:
    void run(const ItemCallback &action);

    Screen::PostponeLimit m_screen;
    ScreenContext m_context;
};
