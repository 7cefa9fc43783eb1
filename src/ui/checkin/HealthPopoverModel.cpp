/*
 * Keeps a draft of the health answer and work choice apart from the stored state. A choice in the
 * questions changes the draft and schedules a refresh, `recompute` lays out the questions for the
 * draft, and `apply` turns the draft into the stored state.
 */
#include "checkin/HealthPopoverModel.h"

#include "model/DayKey.h"

HealthPopoverModel::HealthPopoverModel(QObject *parent)
    : DaySurfaceModel(parent)
    , m_questions(new HealthQuestionsModel(this))
{
    connect(m_questions, &HealthQuestionsModel::answerChosen, this, [this](HealthAnswer answer) {
        m_answer = answer;
        scheduleRefresh();
    });
    connect(m_questions, &HealthQuestionsModel::workChosen, this, [this](bool canWork) {
        m_canWork = canWork;
        scheduleRefresh();
    });
}

void HealthPopoverModel::recompute()
{
    if (!state())
        return;
    const HealthState &health = document().health;
    // Only the first pass that has a state fills the draft; later passes keep the user's choices.
    if (!m_opened) {
        m_opened = true;
        m_answer = health.status.isSick() ? HealthAnswer::StillSick : HealthAnswer::Unwell;
        m_canWork = health.canWork;
    }
    m_questions->show(HealthQuestions::block(health, m_answer, m_canWork, DayKey::string(now(), calendar())),
        [this](const QString &key) { return L(key); });
}

void HealthPopoverModel::apply()
{
    if (!state())
        return;
    const HealthState &health = state()->health();
    const QString today = DayKey::string(state()->now(), state()->calendar());
    // The draft is resolved against the health stored now, not the one seen at opening.
    state()->updateHealth(health.answering(HealthQuestions::resolved(m_answer, health), m_canWork, today));
    Q_EMIT applied();
}

#include "moc_HealthPopoverModel.cpp"
