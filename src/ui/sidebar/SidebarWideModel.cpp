/*
 * Computes the sidebar's texts, segments and counts in one pass and announces them in separate
 * groups. recompute fills a fresh Clock and a fresh View, swaps both in and then signals only the
 * group that differs. The replan note lives in m_note, whose own change signal is passed on as
 * noteChanged. Input runs the other way: submitQuickAdd hands trimmed text to the state.
 */
#include "SidebarWideModel.h"

#include "dayview/ReplanText.h"
#include "kit/SegmentBarModel.h"
#include "support/Text.h"
#include "views/ItemLines.h"

using namespace Qt::StringLiterals;

SidebarWideModel::SidebarWideModel(QObject *parent)
    : DaySurfaceModel(parent)
{
    connect(&m_note, &ReplanNoteWatch::changed, this, &SidebarWideModel::noteChanged);
}

bool SidebarWideModel::submitQuickAdd(const QString &text)
{
    const QString trimmed = Text::trimmedWhitespaceAndNewlines(text);
    if (!state() || trimmed.isEmpty())
        return false;
    return state()->addQuickInput(trimmed).has_value();
}

void SidebarWideModel::recompute()
{
    const StateView day = view();
    const QList<PlanItem> timeline = day.timelineItems();

    // The comparison includes the full now, so two passes with different times count as a change
    // even if the shown minute is the same.
    Clock clock;
    clock.now = now();
    clock.time = hhmm(now());
    const QLocale words = locale();
    // German puts the day before the month, as in 3. Mai; every other language gets the order of
    // May 3.
    clock.date = words.toString(
        calendar().date(now()), words.language() == QLocale::German ? u"ddd, d. MMM"_s : u"ddd, MMM d"_s);
    if (day.isWorkday()) {
        const QString end = hhmm(day.dateAtMinute(document().health.effective(document().settings).workEnd));
        if (const auto left = day.timeToFeierabend())
            clock.feierabendText = L(u"day.feierabend.left"_s, { end, DayFormat::hoursAndMinutes(*left) });
        else
            clock.feierabendText = L(u"day.feierabend.label"_s, { end });
    }

    View next;
    next.needsCheckIn = state() && state()->needsCheckIn();
    next.doneText = L(u"day.doneCount"_s, { day.doneCount(), qlonglong(timeline.size()) });
    next.segments = SegmentBarModel::itemsOf(timeline, now(), document().goals, document().blockPurposes);
    // Without a state, or without a check time for this day, the result is empty and the line
    // falls back to the planner.active text.
    const auto checked = state() ? day.plannerCheckedAt(state()->lastPlannerRun()) : std::nullopt;
    next.plannerText = checked
        ? L(u"planner.checked"_s, { hhmm(*checked), ItemLines::changesText(document().plan, uiTexts()) })
        : L(u"planner.active"_s);
    next.undated = int(day.undatedTasks().size());
    next.overdue = day.overdueCount();
    // Every value is in place before any signal, so no binding sees half a change.
    const bool clockMoved = replace(m_clock, std::move(clock));
    if (replace(m_view, std::move(next)))
        Q_EMIT viewChanged();
    if (clockMoved)
        Q_EMIT clockChanged();

    // The note is measured against wallNow(), not the now() used above. When there is none, the
    // watch receives an empty text.
    const AppState::OptionalNote note = state() ? state()->replanNote() : AppState::OptionalNote {};
    m_note.update(note, note ? ReplanText::text(note->report, uiTexts()) : QString(), wallNow());
}

#include "moc_SidebarWideModel.cpp"
