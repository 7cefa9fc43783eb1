#pragma once

// The screen after work on which the user types why they want the work applications back: the
// reason goes to a language model, whose verdict either offers the unlock it allowed or leaves
// the jokers and the emergency exit. One model serves all displays, so typing on one shows on
// all; an answer that arrives after the screen closed finds no model and changes nothing.

#include "screens/ScreenContext.h"
#include "transitions/ScreenContent.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class WhyPromptModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The overlay makes one per screen.")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // "asking", "thinking", "allowed", "denied" or "fallback".
    Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
    Q_PROPERTY(bool rejected READ rejected NOTIFY rejectedChanged)
    Q_PROPERTY(int jokersRemaining READ jokersRemaining CONSTANT)
    Q_PROPERTY(QString eyebrow READ eyebrow CONSTANT)
    // The model's sentence (allowed, denied), the minutes line (allowed) and the fallback text.
    Q_PROPERTY(QString reply READ reply NOTIFY phaseChanged)
    Q_PROPERTY(QString allowedLine READ allowedLine NOTIFY phaseChanged)
    Q_PROPERTY(QString fallbackText READ fallbackText NOTIFY phaseChanged)

public:
    enum class Phase { Asking, Thinking, Allowed, Denied, Fallback };

    WhyPromptModel(Screen::WhyPrompt screen, ScreenContext context, QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    Phase phaseValue() const { return m_phase; }
    QString phase() const;
    bool canSend() const;
    bool rejected() const { return m_rejected; }
    int jokersRemaining() const { return m_screen.jokersRemaining; }
    QString eyebrow() const;
    QString reply() const;
    QString allowedLine() const;
    QString fallbackText() const;

    Q_INVOKABLE void send();
    Q_INVOKABLE void go();
    Q_INVOKABLE void joker();
    Q_INVOKABLE void emergency();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void textChanged();
    void phaseChanged();
    void canSendChanged();
    void rejectedChanged();

private:
    void answer(const WhyOutcome &outcome);
    void setPhase(Phase phase);
    void setRejected(bool rejected);
    void request(const ReasonAction &action);

    Screen::WhyPrompt m_screen;
    ScreenContext m_context;
    QString m_text;
    Phase m_phase = Phase::Asking;
    WhyVerdict m_verdict;
    bool m_noProvider = false;
    bool m_rejected = false;
};
