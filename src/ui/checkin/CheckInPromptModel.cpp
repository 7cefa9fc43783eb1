/*
 * Derives the prompt button's texts and icon from whether a check-in is due and what is recorded
 * for today. `recompute` builds the full set and signals once if any part differs.
 */
#include "checkin/CheckInPromptModel.h"

using namespace Qt::StringLiterals;

CheckInPromptModel::CheckInPromptModel(QObject *parent)
    : DaySurfaceModel(parent)
{ }

void CheckInPromptModel::checkInNow()
{
    if (state())
        state()->checkInNow();
}

void CheckInPromptModel::recompute()
{
    Shown shown;
    // Without a state nothing counts as due.
    shown.needsCheckIn = state() && state()->needsCheckIn();
    const QString title = L(u"checkin.prompt.title"_s);
    if (shown.needsCheckIn) {
        shown.label = title;
        shown.accessibleLabel = L(u"checkin.hint.start"_s);
        shown.icon = u"sun.horizon.fill"_s;
    } else {
        const std::optional<CheckIn> today = view().todayCheckIn();
        // The icon needs only a check-in, the time text also its `doneAt`. A check-in without a
        // time shows the checkmark with the plain title.
        shown.icon = today ? u"checkmark"_s : u"sun.horizon"_s;
        if (today && today->doneAt) {
            const QString time = hhmm(*today->doneAt);
            shown.label = L(u"checkin.toolbar.doneAt"_s, { time });
            shown.accessibleLabel = L(u"checkin.toolbar.doneLabel"_s, { time });
        } else {
            shown.label = title;
            shown.accessibleLabel = title;
        }
    }
    if (shown != m_shown) {
        m_shown = shown;
        Q_EMIT shownChanged();
    }
}

#include "moc_CheckInPromptModel.cpp"
