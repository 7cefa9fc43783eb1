/*
 * Turns one timeline item, picked by its identifier, into a finished `Card` value that the
 * property getters read. `recompute` builds a new card from defaults, lets `secondChip` and
 * `actions` fill their parts, and replaces the old card only when something differs. The button
 * methods work on the item held in that card and do nothing without a state or a found item. They
 * change the state, not the card, so what is shown changes only through a later `recompute`.
 */
#include "DetailCardViewModel.h"

#include "model/ItemID.h"
#include "model/MeetingLink.h"
#include "model/PurposeQuestion.h"
#include "quickadd/AttachmentActions.h"
#include "quickadd/ReminderText.h"
#include "state/AppState.h"
#include "support/Json.h"
#include "views/ItemLines.h"
#include "weekly/GoalMatch.h"
#include "weekly/GoalText.h"
#include "weekly/RoutineText.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString reminderPrefix = u"reminder:"_s;
const QString routinePrefix = u"routine:"_s;

bool isReminder(const PlanItem &item)
{
    return item.id.startsWith(reminderPrefix);
}

// "routine:<id>@<day>" names routine <id>; anything else is looked up whole.
QString routineID(const QString &itemID)
{
    // With "routine:walk@day" the prefix is 8 long and the "@" is at 12, so `mid(8, 4)` gives
    // "walk". Taking the last "@" lets the identifier itself contain one.
    const qsizetype at = itemID.lastIndexOf(u'@');
    if (!itemID.startsWith(routinePrefix) || at < 0)
        return itemID;
    return itemID.mid(routinePrefix.size(), at - routinePrefix.size());
}

} // namespace

DetailCardViewModel::DetailCardViewModel(QObject *parent)
    : DaySurfaceModel(parent)
{ }

void DetailCardViewModel::setItemID(const QString &id)
{
    if (m_itemID == id)
        return;
    m_itemID = id;
    // The card follows its item at once, so whoever hears of the change reads the new item.
    refresh();
    Q_EMIT itemIDChanged();
}

QString DetailCardViewModel::extrasKey() const
{
    // `saveNote` reads and writes through this one key, so it compares with the very entry it
    // would change.
    return ItemID::taskID(m_card.item.id);
}

QString DetailCardViewModel::startsIn(double seconds) const
{
    if (seconds < 3600) {
        // Rounds up, so 61 seconds count as 2 minutes and 3599 as 60; zero or negative seconds are
        // lifted to 1. From 3600 on the hours form below takes over.
        const int minutes = std::max(1, int(std::ceil(seconds / 60.0)));
        return L(u"detail.state.upcomingMinutes"_s, { minutes });
    }
    return L(u"detail.state.upcoming"_s, { DayFormat::hoursAndMinutes(seconds) });
}

// Fills at most one chip: repetition for reminders and routines, calendar or deadline for the
// rest. Both fields stay empty when nothing applies, for example when the reminder or routine is
// no longer in the document.
void DetailCardViewModel::secondChip(Card &card) const
{
    const PlanItem &item = card.item;
    const QString repeatSymbol = u"arrow.triangle.2.circlepath"_s;
    if (isReminder(item)) {
        const QString id = item.id.mid(reminderPrefix.size());
        for (const Reminder &reminder : document().reminders) {
            if (reminder.id != id)
                continue;
            if (reminder.repeats != ReminderRepeat::Never) {
                card.secondSymbol = repeatSymbol;
                card.secondText = ReminderText::repeatLabel(reminder.repeats, reminder.everyMonths, uiTexts());
            }
            return;
        }
        return;
    }
    if (item.source != ItemSource::Routine) {
        if (!item.details)
            return;
        // A fixed item with a calendar name shows that even if it also has a deadline; a fixed
        // item without one can still show its deadline.
        if (item.isFixed && item.details->calendarName) {
            card.secondSymbol = u"calendar"_s;
            card.secondText = u'\u201E' + *item.details->calendarName + u'\u201C';
        } else if (item.details->deadline) {
            card.secondSymbol = u"flag"_s;
            card.secondText
                = L(u"item.deadline"_s, { ItemLines::shortDate(*item.details->deadline, uiTexts(), calendar()) });
        }
        return;
    }
    const QString id = routineID(item.id);
    for (const Routine &routine : document().routines) {
        if (routine.id != id)
            continue;
        UiTexts settingsTexts;
        // The routine's wording is looked up through `LS` instead of the card's own `L`, so the
        // shared formatter gets its own lookup here. Without texts it falls back to the key.
        settingsTexts.lookup = [source = texts()](const QString &key, const QVariantList &arguments) {
            return source ? source->LS(key, arguments) : key;
        };
        settingsTexts.locale = locale();
        card.secondSymbol = repeatSymbol;
        card.secondText = RoutineText::frequency(routine, settingsTexts);
        return;
    }
}

void DetailCardViewModel::actions(Card &card, ItemTimeState phase) const
{
    const PlanItem &item = card.item;
    card.showUndo = phase == ItemTimeState::Done;
    // Only the undo flag is set for an item that is not open; the other buttons keep their false
    // and empty defaults.
    if (item.status != ItemStatus::Open)
        return;
    const auto link = item.details ? MeetingLink::of(*item.details) : std::nullopt;
    // A meeting link takes precedence over the list action, as there is room for one top button.
    if (link) {
        card.topButton = u"join"_s;
        card.joinLink = link->toString();
    } else if (item.action && item.action->kind == ItemAction::Kind::LinkedInList) {
        card.topButton = u"list"_s;
    }
    card.showDone = true;
    // Must come after the top button is chosen, because it reads that choice.
    card.doneSolid = card.topButton.isEmpty();
    // The two conditions differ: an upcoming must-do task that is not fixed can be started now but
    // not moved to tomorrow, while a reminder that is not fixed and not a must-do can be moved but
    // never started.
    card.showTomorrow = !item.isFixed && !item.isMustDo;
    card.showStartNow = !item.isFixed && !isReminder(item) && phase != ItemTimeState::Now;
}

QVariantMap DetailCardViewModel::goalMap(const std::optional<Goal> &goal, bool paidIn) const
{
    // An empty `Goal` stands in when there is none, so the map has the same keys in both cases and
    // bindings never read an undefined one.
    const Goal shown = goal.value_or(Goal());
    const QString due = goal ? GoalText::due(shown, uiTexts(), calendar()) : QString();
    return { { u"id"_s, shown.id }, { u"title"_s, shown.title }, { u"category"_s, Json::rawValue(shown.category) },
        { u"why"_s, shown.why }, { u"payoff"_s, shown.payoff.value_or(QString()) }, { u"percent"_s, shown.percent },
        { u"steps"_s, goal && state() ? qlonglong(state()->steps(shown)) : qlonglong(0) }, { u"due"_s, due },
        { u"paidIn"_s, goal && paidIn } };
}

void DetailCardViewModel::recompute()
{
    Card card;
    // Set before the lookup, so a card without an item also carries the full set of goal keys.
    card.goal = goalMap(std::nullopt, false);
    const StateView day = view();
    const QList<PlanItem> items = day.timelineItems();
    const auto found
        = std::find_if(items.cbegin(), items.cend(), [this](const PlanItem &item) { return item.id == m_itemID; });
    if (!m_itemID.isEmpty() && found != items.cend()) {
        card.found = true;
        card.item = *found;
        const PlanItem &item = card.item;
        const ItemTimeState phase = timeState(item, now());
        // The duration is in seconds: 1800 becomes 1,800,000 ms.
        const QDateTime end = item.start.addMSecs(qRound64(item.duration * 1000));

        // Overdue is tested first, so an overdue reminder gets the warning tone and not the
        // reminder one.
        if (phase == ItemTimeState::Overdue)
            card.tone = u"overdue"_s;
        else if (isReminder(item))
            card.tone = u"nowLine"_s;
        else
            card.tone = Json::rawValue(item.category);

        QString kind = u"detail.kind.task"_s;
        // The order decides overlaps: a reminder is named as such even if it is fixed, and a fixed
        // routine is called an event.
        if (isReminder(item))
            kind = u"detail.kind.reminder"_s;
        else if (item.isFixed)
            kind = u"detail.kind.event"_s;
        else if (item.source == ItemSource::Routine)
            kind = u"detail.kind.routine"_s;
        QString stateText;
        switch (phase) {
        case ItemTimeState::Done:
            stateText = L(u"detail.state.done"_s);
            break;
        case ItemTimeState::Now:
            stateText = L(u"detail.state.now"_s, { ItemLines::minutesLeft(item, now()) });
            break;
        case ItemTimeState::Upcoming:
            stateText = startsIn(double(now().msecsTo(item.start)) / 1000.0);
            break;
        case ItemTimeState::Overdue:
            // Overdue time runs from the item's end, not its start: an item that ended at 14:00 is
            // 5400 seconds overdue at 15:30.
            stateText
                = L(u"detail.state.overdue"_s, { DayFormat::hoursAndMinutes(double(end.msecsTo(now())) / 1000.0) });
            break;
        case ItemTimeState::Past:
            stateText = L(u"detail.state.past"_s);
            break;
        }
        card.eyebrow = L(kind) + u" \u00B7 "_s + stateText;
        card.done = phase == ItemTimeState::Done;
        card.doneLabel = L(card.done ? u"action.reopen"_s : u"action.doneLabel"_s, { item.title });

        if (isReminder(item)) {
            // Counts calendar dates, not 24-hour spans: at 23:50 a reminder for 00:10 is already
            // one day away.
            card.timeText = dayText(calendar().daysBetween(calendar().date(now()), calendar().date(item.start))) + u' '
                + hhmm(item.start);
        } else {
            card.timeText = hhmm(item.start) + u'\u2013' + hhmm(end);
        }
        card.timeEditable = item.status == ItemStatus::Open && !item.isFixed;
        secondChip(card);

        // Same measure as `rescheduleAt` takes, days from today and minute of the day, so the
        // editor can hand back unchanged values and mean the same time.
        card.startDay = calendar().daysBetween(calendar().date(now()), calendar().date(item.start));
        card.startMinute = calendar().minuteOfDay(item.start);
        if (item.source == ItemSource::Routine)
            card.editorRange = u"today"_s;
        else if (isReminder(item))
            card.editorRange = u"any"_s;
        else
            card.editorRange = u"fromToday"_s;

        const StoredState &doc = document();
        card.askPurpose = PurposeQuestion::shouldAsk(item, doc.goals, doc.blockPurposes);
        for (const Goal &g : doc.goals) {
            card.goals.append(QVariantMap {
                { u"id"_s, g.id }, { u"title"_s, g.title }, { u"category"_s, Json::rawValue(g.category) } });
        }
        // While the purpose is still being asked no goal is matched, which keeps question and goal
        // from showing together.
        const auto goal = card.askPurpose ? std::nullopt : GoalMatch::goal(item, doc.goals, doc.blockPurposes);
        card.hasGoal = goal.has_value();
        card.goal = goalMap(goal, item.status == ItemStatus::Done);

        const ItemExtras extras = day.extras(item.id);
        for (const Attachment &attachment : extras.attachments)
            card.attachments.append(AttachmentActions::toMap(attachment));
        card.storedNote = extras.note.value_or(QString());
        actions(card, phase);
    }
    // Compares every field, since one signal serves all card properties. A clock tick that alters
    // no shown value therefore wakes no binding.
    if (card == m_card)
        return;
    m_card = card;
    Q_EMIT cardChanged();
}

void DetailCardViewModel::toggleDone()
{
    if (state() && m_card.found)
        state()->toggleDone(m_card.item.id);
}

void DetailCardViewModel::complete()
{
    if (state() && m_card.found)
        state()->complete(m_card.item.id);
}

void DetailCardViewModel::postpone()
{
    if (state() && m_card.found)
        state()->postpone(m_card.item.id);
}

void DetailCardViewModel::startNow()
{
    // Whole minutes are cut, not rounded, then raised to the minimum: 5400 seconds give 90, 1790
    // give 29 and 600 give 15.
    if (state() && m_card.found)
        state()->startNow(m_card.item.id, std::max(15, int(m_card.item.duration / 60.0)));
}

void DetailCardViewModel::rescheduleAt(int day, int minute)
{
    if (!state() || !m_card.found)
        return;
    // "Today" is taken in the state's calendar at the moment of the call. The minute is clamped to
    // that day, so 1500 becomes 1439, or 23:59, and the local time is converted to UTC before it
    // is handed on.
    const QDate date = calendar().date(now()).addDays(day);
    const QDateTime local(
        date, QTime(std::clamp(minute, 0, 1439) / 60, std::clamp(minute, 0, 1439) % 60), calendar().timeZone());
    state()->reschedule(m_card.item.id, local.toUTC());
}

QString DetailCardViewModel::dayText(int day) const
{
    // Only day 0 has a word; yesterday and tomorrow are written as dates.
    if (day == 0)
        return L(u"detail.today"_s);
    const QDate date = calendar().date(now()).addDays(day);
    return locale().toString(date, locale().language() == QLocale::German ? u"ddd, d. MMM"_s : u"ddd, MMM d"_s);
}

void DetailCardViewModel::saveNote(const QString &note)
{
    if (!state() || !m_card.found)
        return;
    // The live state, not this model's copy: keystrokes come faster than the copy is renewed.
    const ItemExtras stored = state()->extras().value(extrasKey());
    // Blanks with no stored note compare equal to the empty string and write nothing; blanks over
    // a stored note differ and do write.
    if (note.trimmed() == stored.note.value_or(QString()))
        return;
    state()->updateExtras(extrasKey(), [&note](ItemExtras &extras) { extras.note = note; });
}

void DetailCardViewModel::removeAttachment(const QString &attachmentID)
{
    if (!state() || !m_card.found)
        return;
    state()->updateExtras(extrasKey(), [&attachmentID](ItemExtras &extras) {
        // An unknown identifier matches nothing and leaves the list as it was.
        extras.attachments.removeIf([&attachmentID](const Attachment &a) { return a.id == attachmentID; });
    });
}

void DetailCardViewModel::chooseCategory(const QString &category)
{
    // A raw value that names no category parses to nothing, and the answer is dropped.
    const auto parsed = Json::fromRawValue<Category>(category);
    if (state() && m_card.found && parsed)
        state()->setPurpose(BlockPurpose::forCategory(*parsed), m_card.item.title);
}

void DetailCardViewModel::chooseGoal(const QString &goalID)
{
    if (state() && m_card.found)
        state()->setPurpose(BlockPurpose::forGoal(goalID), m_card.item.title);
}

void DetailCardViewModel::skipPurpose()
{
    // Hands over an explicit "none" under the item's title, as the other two answers do, instead
    // of leaving the state untouched.
    if (state() && m_card.found)
        state()->setPurpose(BlockPurpose::none(), m_card.item.title);
}

#include "moc_DetailCardViewModel.cpp"
