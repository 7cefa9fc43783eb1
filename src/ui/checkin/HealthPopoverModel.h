#pragma once

// The view model of the health popover: a draft answer and work choice that start from the
// stored state when the popover opens (still sick, or unwell when healthy; the stored work
// answer), the questions for that draft, and `apply`, which stores the resulting state and
// replans. Each opening makes a new model, so closing without applying forgets the draft.

#include "checkin/HealthQuestionsModel.h"
#include "kit/DaySurfaceModel.h"

#include <optional>

class HealthPopoverModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HealthQuestionsModel *questions READ questions CONSTANT)

public:
    explicit HealthPopoverModel(QObject *parent = nullptr);

    HealthQuestionsModel *questions() const { return m_questions; }
    HealthAnswer answer() const { return m_answer; }
    std::optional<bool> canWork() const { return m_canWork; }

    // Stores the health state of the draft (also when it equals the stored one) and replans.
    Q_INVOKABLE void apply();

Q_SIGNALS:
    void applied();

protected:
    void recompute() override;

private:
    HealthQuestionsModel *m_questions;
    bool m_opened = false;
    HealthAnswer m_answer = HealthAnswer::Unwell;
    std::optional<bool> m_canWork;
};
