/*
 * Builds the day view's frame out of the app state in one recompute pass: navigation, hero, two
 * row lists and the replan note. A new pane or settings section, or a change in the counted list,
 * schedules a pass. Each pass fills fresh structs, compares them with the stored ones and signals
 * only on a difference. The row lists have a gate of their own, a stored copy of their inputs.
 * Commands go the other way, straight to the state, and do nothing without one.
 */
#include "DayViewModel.h"

#include "contacts/ContactLists.h"
#include "contacts/ContactsServices.h"
#include "dayview/ReplanText.h"
#include "dayview/SourceSummary.h"
#include "kit/Texts.h"
#include "planner/DayConflicts.h"
#include "state/AppState.h"
#include "storage/JSONStore.h"
#include "support/Json.h"
#include "support/Text.h"

using namespace Qt::StringLiterals;

namespace {

// German puts the day first, as in "Dienstag, 3. März"; every other language gets the English
// order, as in "Tuesday, March 3", with the names still taken from its own locale.
QString weekdayDayMonth(const QDate &day, const QLocale &locale)
{
    const QString pattern = locale.language() == QLocale::German ? u"dddd, d. MMMM"_s : u"dddd, MMMM d"_s;
    return locale.toString(day, pattern);
}

} // namespace

DayViewModel::DayViewModel(QObject *parent)
    : DaySurfaceModel(parent)
    , m_sources(new RowModel({ "label", "off" }, this))
    , m_categories(new RowModel({ "text" }, this))
    , m_countedList(new ContactListHandle(this))
{
    connect(&m_note, &ReplanNoteWatch::changed, this, &DayViewModel::noteChanged);
    connect(m_countedList, &ContactListHandle::changed, this, &DayViewModel::scheduleRefresh);
}

void DayViewModel::componentComplete()
{
    m_countedList->setLists(ContactsServices::lists(this));
    DaySurfaceModel::componentComplete();
}

void DayViewModel::setPane(const QString &pane)
{
    if (m_pane == pane)
        return;
    m_pane = pane;
    Q_EMIT inputChanged();
    // The pane decides the mascot's pose, so the navigation has to be worked out again.
    scheduleRefresh();
}

void DayViewModel::setSettingsSection(const QString &section)
{
    if (m_settingsSection == section)
        return;
    m_settingsSection = section;
    Q_EMIT inputChanged();
    scheduleRefresh();
}

void DayViewModel::setHotKeyRegistered(bool registered)
{
    if (m_hotKeyRegistered == registered)
        return;
    m_hotKeyRegistered = registered;
    // No refresh is scheduled here or in setHotKey(), because recompute() reads neither value; the
    // signal alone serves the bindings.
    Q_EMIT inputChanged();
}

void DayViewModel::setHotKey(const QString &key)
{
    if (m_hotKey == key)
        return;
    m_hotKey = key;
    Q_EMIT inputChanged();
}

void DayViewModel::recompute()
{
    const StateView day = view();
    const QList<PlanItem> timeline = day.timelineItems();
    const StoredState &doc = document();

    Navigation nav;
    nav.todayCount = int(timeline.size());
    nav.routinesCount = int(std::count_if(
        doc.routines.cbegin(), doc.routines.cend(), [](const Routine &routine) { return routine.enabled; }));
    nav.inboxCount = int(doc.openTasks.size());
    // The count goes by today's plan alone: a routine's list shows in the pane but is not counted.
    const auto planList = std::find_if(doc.plan.items.cbegin(), doc.plan.items.cend(),
        [](const PlanItem &item) { return item.action && item.action->kind == ItemAction::Kind::LinkedInList; });
    // The path is set before list() is asked, so that the count belongs to this pass's plan. With
    // several list items in the plan, the first one wins.
    m_countedList->setPath(planList == doc.plan.items.cend() ? QString() : planList->action->value);
    const auto counted = m_countedList->list();
    // A list that is absent or whose outcome is not Listed gives -1, while one that was listed but
    // is empty gives 0.
    nav.linkedInCount
        = planList != doc.plan.items.cend() && counted && counted->outcome == ContactListRead::Outcome::Listed
        ? int(counted->contacts.size())
        : -1;
    nav.listPath = day.linkedInPath().value_or(QString());
    const bool goalReached
        = std::any_of(doc.goals.cbegin(), doc.goals.cend(), [](const Goal &goal) { return goal.percent > 99; });
    // The empty today pane is tested first and clears the pose. A routines pane without a reached
    // goal, or a settings section other than "about", falls through to the day's own pose.
    if (m_pane == u"today"_s && timeline.isEmpty())
        nav.pose.clear();
    else if (m_pane == u"routines"_s && goalReached)
        nav.pose = u"ziel"_s;
    else if (m_pane == u"settings"_s && m_settingsSection == u"about"_s)
        nav.pose = u"winkt"_s;
    else if (m_pane == u"checkIn"_s)
        nav.pose = u"checkin"_s;
    else
        nav.pose = Json::rawValue(day.mascotPose());
    if (nav != m_nav) {
        m_nav = nav;
        Q_EMIT navigationChanged();
    }

    Hero hero;
    hero.date = weekdayDayMonth(calendar().date(now()), locale());
    hero.subtitle = L(u"day.doneCount"_s, { day.doneCount(), qlonglong(timeline.size()) });
    const auto untilFeierabend = day.timeToFeierabend();
    if (day.isWorkday() && untilFeierabend)
        hero.subtitle += u" · "_s + L(u"day.untilFeierabend"_s, { DayFormat::hoursAndMinutes(*untilFeierabend) });
    hero.conflicts = int(DayConflicts::count(timeline, now()));
    // Zero conflicts also take the plural text, so a view that hides the line has to go by
    // conflictCount.
    hero.conflictText
        = hero.conflicts == 1 ? L(u"day.conflicts.one"_s) : L(u"day.conflicts.many"_s, { hero.conflicts });
    // Both the state and its store may be absent; the text then stays empty, just as it does when
    // no file is kept. The unreadable case also names the problem.
    if (const JSONStore *store = state() ? state()->store() : nullptr; store && store->keptFile()) {
        const JSONStore::KeptFile &kept = *store->keptFile();
        hero.keptFile = kept.why == JSONStore::KeptFile::Why::Unreadable
            ? L(u"state.kept.unreadable"_s, { store->path(), kept.problem })
            : L(u"state.kept.damaged"_s, { store->path() });
    }
    if (hero != m_hero) {
        m_hero = hero;
        Q_EMIT heroChanged();
    }

    setLists(day);
    updateNote();
}

void DayViewModel::setLists(const StateView &day)
{
    const StoredState &doc = document();
    // Any further input to the rows has to join this struct, or a change to it would leave the old
    // rows standing. The date is included but not the time, so the lists are built anew once the
    // day changes. Language and locale count because the rows hold finished texts.
    ListsSource from { doc.plan.items, doc.reminders, doc.settings, calendar(), calendar().date(now()), language(),
        locale() };
    // The stored source starts out empty, which equals no value, so the first pass always builds
    // the lists.
    if (from == m_listsSource)
        return;
    m_listsSource = std::move(from);

    QList<QVariantHash> sourceRows;
    for (ItemSource source : DaySources::listed(doc.plan.items, doc.settings))
        sourceRows.append(
            { { u"key"_s, Json::rawValue(source) }, { u"label"_s, L(u"source."_s + Json::rawValue(source)) },
                { u"off"_s, DaySources::isOff(source, doc.settings) } });
    m_sources->setRows(sourceRows);

    QList<QVariantHash> categoryRows;
    const QLocale numbers = locale();
    for (const auto &[category, seconds] : day.categoryDurations()) {
        // The raw value is both the row's key and the tail of the text key, so a new category
        // needs a text under "category." plus that value.
        const QString raw = Json::rawValue(category);
        categoryRows.append({ { u"key"_s, raw },
            { u"text"_s,
                L(u"category."_s + raw) + u' ' + L(u"hours.unit"_s, { DayFormat::decimalHours(seconds, numbers) }) } });
    }
    m_categories->setRows(categoryRows);
}

void DayViewModel::updateNote()
{
    // Without a state the note is an empty optional and its text an empty string. The result is
    // reported through the watch's own signal, not through heroChanged.
    const AppState::OptionalNote note = state() ? state()->replanNote() : AppState::OptionalNote {};
    m_note.update(note, note ? ReplanText::text(note->report, uiTexts()) : QString(), wallNow());
}

bool DayViewModel::submitQuickAdd(const QString &text)
{
    // Blank input never reaches the state. The caller gets false for it, just as when the state
    // returns no value.
    if (!state() || Text::trimmedWhitespaceAndNewlines(text).isEmpty())
        return false;
    return state()->addQuickInput(text).has_value();
}

void DayViewModel::replan()
{
    if (state())
        state()->replan(true, {});
}

#include "moc_DayViewModel.cpp"
