#pragma once

// The view model of the postpone decision: the first task the planner pushed away up to the
// postpone limit, how many more wait, and the three answers. Keeping it for today and dropping it
// change the state at once; handing it to a coding agent goes through the agent hand-over, which
// resolves the task itself once the agent's terminal is open.

#include "kit/DaySurfaceModel.h"
#include "model/PlanItem.h"

#include <functional>

class PostponeDecisionModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    // Whether a task is at the limit; the card takes no space otherwise.
    Q_PROPERTY(bool present READ present NOTIFY cardChanged)
    Q_PROPERTY(QString taskId READ taskId NOTIFY cardChanged)
    Q_PROPERTY(QString taskTitle READ taskTitle NOTIFY cardChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY cardChanged)
    Q_PROPERTY(QString subText READ subText NOTIFY cardChanged)
    // "… more" when other tasks wait; empty otherwise.
    Q_PROPERTY(QString moreText READ moreText NOTIFY cardChanged)
    // Whether a hand-over to a coding agent can be started.
    Q_PROPERTY(bool agentAvailable READ agentAvailable NOTIFY cardChanged)

public:
    // Starts the hand-over of one item to a coding agent. The composition root installs it once
    // the hand-off flow runs; until then the agent answer is not offered.
    using AgentHandover = std::function<void(const PlanItem &item)>;
    static void setAgentHandover(AgentHandover handover);

    explicit PostponeDecisionModel(QObject *parent = nullptr);

    bool present() const { return m_card.present; }
    QString taskId() const { return m_card.taskId; }
    QString taskTitle() const { return m_card.taskTitle; }
    QString titleText() const { return m_card.titleText; }
    QString subText() const { return m_card.subText; }
    QString moreText() const { return m_card.moreText; }
    bool agentAvailable() const { return m_card.agentAvailable; }

    Q_INVOKABLE void keepToday();
    Q_INVOKABLE void handToAgent();
    Q_INVOKABLE void drop();

Q_SIGNALS:
    void cardChanged();

protected:
    void recompute() override;

private:
    struct Card
    {
        bool present = false;
        QString taskId;
        QString taskTitle;
        QString titleText;
        QString subText;
        QString moreText;
        bool agentAvailable = false;
        friend bool operator==(const Card &, const Card &) = default;
    };

    Card m_card;
    std::optional<OpenTask> m_task;
};
