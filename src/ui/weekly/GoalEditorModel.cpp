/*
 * Keeps an editable copy of one goal and touches the stored goals only in save() and remove().
 * Changing the identifier or the new flag marks the draft as not taken and schedules a refresh;
 * recompute() then loads the draft and rebuilds the hint. The field setters go through edit(),
 * which compares, signals and refreshes the hint, while the search words stay as raw text beside
 * the draft until Goal::cleaned() merges them in.
 */
#include "weekly/GoalEditorModel.h"

#include "support/Json.h"
#include "weekly/GoalMatch.h"
#include "weekly/WeeklyEdits.h"

#include <algorithm>

using namespace Qt::StringLiterals;

GoalEditorModel::GoalEditorModel(QObject *parent)
    : DaySurfaceModel(parent)
{ }

void GoalEditorModel::setGoalID(const QString &id)
{
    if (m_goalID == id)
        return;
    m_goalID = id;
    // Lets the next load() replace the draft, unsaved edits included. Until recompute() runs, the
    // getters still return the previous draft.
    m_loaded = false;
    Q_EMIT goalChanged();
    scheduleRefresh();
}

void GoalEditorModel::setIsNew(bool isNew)
{
    if (m_isNew == isNew)
        return;
    m_isNew = isNew;
    m_loaded = false;
    Q_EMIT goalChanged();
    scheduleRefresh();
}

// The draft is taken once per goal: it does not follow later changes of the stored goal.
void GoalEditorModel::load()
{
    // Once a draft is taken, later refreshes leave the user's edits alone.
    if (m_loaded || m_goalID.isEmpty())
        return;
    m_loaded = true;
    Goal draft;
    // These defaults make up a new goal, and they also stand when no stored goal has the
    // identifier.
    draft.id = m_goalID;
    draft.start = now();
    if (!m_isNew) {
        for (const Goal &goal : document().goals) {
            if (goal.id == m_goalID) {
                draft = goal;
                break;
            }
        }
    }
    m_draft = draft;
    m_patternsText = draft.patterns.join(u", "_s);
    Q_EMIT draftChanged();
}

void GoalEditorModel::recompute()
{
    load();
    updateHint();
}

template<typename Edit> void GoalEditorModel::edit(Edit &&change)
{
    // Changing a copy first lets an edit without effect end here, with no signal and no new hint.
    Goal next = m_draft;
    change(next);
    if (next == m_draft)
        return;
    m_draft = std::move(next);
    Q_EMIT draftChanged();
    updateHint();
}

void GoalEditorModel::setTitle(const QString &title)
{
    edit([&](Goal &g) { g.title = title; });
}

QString GoalEditorModel::category() const
{
    return Json::rawValue(m_draft.category);
}

void GoalEditorModel::setCategory(const QString &category)
{
    // An unknown raw value leaves the draft's category as it was.
    if (const auto value = Json::fromRawValue<Category>(category))
        edit([&](Goal &g) { g.category = *value; });
}

void GoalEditorModel::setWhy(const QString &why)
{
    edit([&](Goal &g) { g.why = why; });
}

void GoalEditorModel::setPayoff(const QString &payoff)
{
    edit([&](Goal &g) { g.payoff = payoff.isEmpty() ? std::nullopt : std::optional<QString>(payoff); });
}

void GoalEditorModel::setPatternsText(const QString &text)
{
    // The text is not part of the Goal draft, so edit() could not notice its change; the
    // comparison and signal are repeated here.
    if (m_patternsText == text)
        return;
    m_patternsText = text;
    Q_EMIT draftChanged();
    updateHint();
}

QVariant GoalEditorModel::deadline() const
{
    return m_draft.deadline ? QVariant(*m_draft.deadline) : QVariant();
}

void GoalEditorModel::setDeadline(const QVariant &deadline)
{
    // A null variant converts to an invalid date, which clears the deadline.
    const QDateTime when = deadline.toDateTime();
    edit([&](Goal &g) { g.deadline = when.isValid() ? std::optional<QDateTime>(when) : std::nullopt; });
}

void GoalEditorModel::setPercent(int percent)
{
    // Out-of-range input is pulled to the nearest bound: 130 becomes 100 and -5 becomes 0.
    edit([&](Goal &g) { g.percent = std::clamp(percent, 0, 100); });
}

bool GoalEditorModel::valid() const
{
    return WeeklyEdits::hasTitle(m_draft.title);
}

// With no search words the goal counts its area's blocks, which the hint says, unless an earlier
// goal of the area without words takes them all: then it names that goal. With words, the items
// of today's plan they would count, whatever their status.
void GoalEditorModel::updateHint()
{
    const Goal cleaned = m_draft.cleaned(m_patternsText);
    QString hint;
    if (cleaned.cleanPatterns().isEmpty()) {
        // Looks at the list as saving would leave it, so the draft competes with its edited
        // category and words.
        const QList<Goal> saved = WeeklyEdits::savedGoals(document().goals, cleaned);
        const auto taker = std::find_if(saved.cbegin(), saved.cend(), [&cleaned](const Goal &goal) {
            return goal.category == cleaned.category && goal.cleanPatterns().isEmpty();
        });
        const QString area = L(u"category."_s + category());
        hint = taker == saved.cend() || taker->id == cleaned.id
            ? L(u"goal.edit.patterns.empty"_s, { area })
            : L(u"goal.edit.patterns.taken"_s, { area, taker->title });
    } else {
        // The list holds this goal alone, so no other goal can claim an item in the preview.
        const QList<Goal> only { cleaned };
        QStringList titles;
        for (const PlanItem &item : document().plan.items)
            if (GoalMatch::goal(item, only, document().blockPurposes))
                titles.append(item.title);
        hint = titles.isEmpty() ? L(u"goal.edit.matchesNone"_s)
                                : L(u"goal.edit.matchesToday"_s, { titles.join(u", "_s) });
    }
    if (m_hint == hint)
        return;
    m_hint = hint;
    Q_EMIT hintChanged();
}

bool GoalEditorModel::save()
{
    if (!state() || !valid())
        return false;
    // Starts from the goals stored at this moment, not from those seen when the draft was taken.
    state()->setGoals(WeeklyEdits::savedGoals(state()->goals(), m_draft.cleaned(m_patternsText)));
    state()->scheduleSave();
    return true;
}

void GoalEditorModel::remove()
{
    if (!state())
        return;
    QList<Goal> goals = state()->goals();
    // Goes by the identifier, so for a goal never stored the list stays the same.
    goals.removeIf([this](const Goal &g) { return g.id == m_goalID; });
    state()->setGoals(goals);
    state()->scheduleSave();
}

#include "moc_GoalEditorModel.cpp"
