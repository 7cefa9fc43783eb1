/*
 * Edits a private copy of one routine and changes the state only in save() and remove(). The copy
 * is taken when the state, the identifier and the completed component are all present, whichever
 * comes last. Setters go through edit(), which signals real changes only; saving and removing hand
 * the state a whole new routine list and then ask it to replan.
 */
#include "weekly/RoutineEditorModel.h"

#include "support/Json.h"
#include "weekly/RoutineText.h"
#include "weekly/WeeklyEdits.h"

#include <algorithm>

RoutineEditorModel::RoutineEditorModel(QObject *parent)
    : QObject(parent)
{ }

void RoutineEditorModel::setState(AppState *state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
    // Each setter tries to load, because QML does not promise the order in which properties are
    // set; load() returns early while something is missing.
    load();
}

void RoutineEditorModel::setRoutineID(const QString &id)
{
    if (m_routineID == id)
        return;
    m_routineID = id;
    Q_EMIT stateChanged();
    load();
}

void RoutineEditorModel::componentComplete()
{
    m_complete = true;
    load();
}

// The draft is taken once: it does not follow later changes of the stored routine.
void RoutineEditorModel::load()
{
    if (!m_complete || m_loaded || !m_state || m_routineID.isEmpty())
        return;
    // If no routine matches, m_loaded stays false: a later call may try again, and save() refuses
    // until then.
    for (const Routine &routine : m_state->routines()) {
        if (routine.id == m_routineID) {
            m_draft = routine;
            m_loaded = true;
            Q_EMIT draftChanged();
            return;
        }
    }
}

template<typename Edit> void RoutineEditorModel::edit(Edit &&change)
{
    // The change is made on a copy, so setting a field to its present value emits nothing.
    Routine next = m_draft;
    change(next);
    if (next == m_draft)
        return;
    m_draft = std::move(next);
    Q_EMIT draftChanged();
}

void RoutineEditorModel::setTitle(const QString &title)
{
    edit([&](Routine &r) { r.title = title; });
}

QString RoutineEditorModel::category() const
{
    return Json::rawValue(m_draft.category);
}

void RoutineEditorModel::setCategory(const QString &category)
{
    // An unknown raw value is ignored and the draft keeps its category.
    if (const auto value = Json::fromRawValue<Category>(category))
        edit([&](Routine &r) { r.category = *value; });
}

void RoutineEditorModel::setDurationMinutes(int minutes)
{
    // Setting the minutes already reported leaves the stored duration exactly as it is. Otherwise
    // minutes become seconds: 25 is stored as 1500.
    if (minutes == durationMinutes())
        return;
    edit([&](Routine &r) { r.duration = double(minutes) * 60; });
}

void RoutineEditorModel::setEveryNthDay(int days)
{
    // Zero stands for no interval and is stored as an absent value.
    edit([&](Routine &r) { r.everyNthDay = days == 0 ? std::nullopt : std::optional<int>(days); });
}

QVariantList RoutineEditorModel::weekdays() const
{
    // A set has no dependable order, so the days are sorted to give the view the same list for the
    // same days.
    QList<int> days(m_draft.weekdays.cbegin(), m_draft.weekdays.cend());
    std::sort(days.begin(), days.end());
    QVariantList list;
    for (const int day : days)
        list.append(day);
    return list;
}

void RoutineEditorModel::setWeekdays(const QVariantList &days)
{
    // The set drops repeats and order: 3, 1, 3 becomes the days 1 and 3.
    QSet<int> set;
    for (const QVariant &day : days)
        set.insert(day.toInt());
    // All seven days are every day, which the record keeps as no days.
    if (set == QSet<int> { 1, 2, 3, 4, 5, 6, 7 })
        set.clear();
    edit([&](Routine &r) { r.weekdays = set; });
}

QString RoutineEditorModel::anchor() const
{
    return Json::rawValue(m_draft.anchor);
}

void RoutineEditorModel::setAnchor(const QString &anchor)
{
    if (const auto value = Json::fromRawValue<RoutineAnchor>(anchor))
        edit([&](Routine &r) { r.anchor = *value; });
}

void RoutineEditorModel::setWindowStart(int minutes)
{
    edit([&](Routine &r) { r.windowStart = minutes; });
}

void RoutineEditorModel::setWindowEnd(int minutes)
{
    edit([&](Routine &r) { r.windowEnd = minutes; });
}

void RoutineEditorModel::setFirstStep(const QString &step)
{
    // An empty text is stored as no first step, not as an empty one.
    edit([&](Routine &r) { r.firstStep = step.isEmpty() ? std::nullopt : std::optional<QString>(step); });
}

bool RoutineEditorModel::valid() const
{
    return RoutineText::isValid(m_draft);
}

bool RoutineEditorModel::save()
{
    // Without a loaded routine the draft is just a default-constructed one, which must not reach
    // the stored list.
    if (!m_state || !m_loaded || !valid())
        return false;
    // An empty result means there is no list to store; the state stays untouched and the caller
    // gets false.
    const auto routines = WeeklyEdits::savedRoutines(m_state->routines(), m_draft);
    if (!routines)
        return false;
    m_state->setRoutines(*routines);
    // Follows setRoutines(), so that the new plan is made from the changed list.
    m_state->replan();
    return true;
}

void RoutineEditorModel::remove()
{
    if (!m_state)
        return;
    QList<Routine> routines = m_state->routines();
    // Works on a copy of the list and goes by the identifier, so it needs no loaded draft.
    routines.removeIf([this](const Routine &r) { return r.id == m_routineID; });
    m_state->setRoutines(routines);
    m_state->replan();
}

#include "moc_RoutineEditorModel.cpp"
