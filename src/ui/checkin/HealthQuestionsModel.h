#pragma once

// What the health questions show for a draft answer: the first question with its three choices
// and, when the answer leaves the user sick, the work question with its two. The check-in form
// and the health popover each own one, fill it from their drafts and hear the user's choices.
//
// `choices`: key (the answer's raw value), label, chosen.

#include "checkin/HealthQuestions.h"
#include "kit/RowModel.h"

#include <QObject>
#include <QQmlEngine>

#include <functional>

class HealthQuestionsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the check-in form and the health popover")
    Q_PROPERTY(QString question READ question NOTIFY changed)
    Q_PROPERTY(RowModel *choices READ choices CONSTANT)
    Q_PROPERTY(bool asksWork READ asksWork NOTIFY changed)
    Q_PROPERTY(bool workAllowed READ workAllowed NOTIFY changed)

public:
    using Lookup = std::function<QString(const QString &key)>;

    explicit HealthQuestionsModel(QObject *parent = nullptr);

    void show(const HealthQuestions::Block &block, const Lookup &lookup);

    QString question() const { return m_question; }
    RowModel *choices() const { return m_choices; }
    bool asksWork() const { return m_block.asksWork; }
    bool workAllowed() const { return m_block.workAllowed; }

    // The user pressed a choice: an answer's raw value, or whether they can work a little.
    Q_INVOKABLE void choose(const QString &answer);
    Q_INVOKABLE void chooseWork(bool canWork);

Q_SIGNALS:
    void changed();
    void answerChosen(HealthAnswer answer);
    void workChosen(bool canWork);

private:
    HealthQuestions::Block m_block;
    QString m_question;
    RowModel *m_choices;
};
