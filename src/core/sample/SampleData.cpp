/*
 * Fills a stored state with fixed German sample records and pairs it with the moment the clock
 * should show. Small helpers build single records; the builders combine them, replace parts of the
 * state they were given and hand it back by value. The same ids recur across builders:
 * withContactList() looks for the plan item "linkedin", and progress() sets the starts of goals
 * that baseDay() creates. A builder that adjusts records therefore has to run after the one that
 * places them. Durations and estimates are in seconds, routine windows in minutes.
 */
#include "SampleData.h"

#include "model/DayKey.h"
#include "support/Uuid.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace SampleData {

namespace {

// Takes the end instead of a length and stores the difference in seconds: 06:30 to 07:00 becomes
// 1800. Notes, details, action and source keys keep their defaults, so callers that need them set
// them on the returned item.
PlanItem item(const QString &id, const QString &title, Category category, const QDateTime &start, const QDateTime &end,
    ItemSource source, bool fixed, bool mustDo, ItemStatus status)
{
    PlanItem planned;
    planned.id = id;
    planned.title = title;
    planned.category = category;
    planned.start = start;
    planned.duration = double(start.secsTo(end));
    planned.source = source;
    planned.isFixed = fixed;
    planned.isMustDo = mustDo;
    planned.status = status;
    return planned;
}

// The estimate is in seconds, so 5400 is an hour and a half. Without a deadline the task can't be
// overdue, which is how the samples tell ordinary tasks from late ones.
OpenTask task(const QString &id, const QString &title, Category category, double estimate,
    std::optional<QDateTime> deadline = std::nullopt, bool splittable = false)
{
    OpenTask open;
    open.id = id;
    open.title = title;
    open.category = category;
    open.estimate = estimate;
    open.deadline = std::move(deadline);
    open.source = ItemSource::Yarvo;
    open.splittable = splittable;
    return open;
}

// The duration is in seconds but the window in minutes: 1800 with 390 and 540 is half an hour
// between 06:30 and 09:00. Mixing up the units still compiles, since all of them are plain
// numbers.
Routine routine(const QString &id, const QString &title, Category category, double duration, int windowStart,
    int windowEnd, RoutineAnchor anchor = RoutineAnchor::Clock)
{
    Routine r;
    r.id = id;
    r.title = title;
    r.category = category;
    r.duration = duration;
    r.windowStart = windowStart;
    r.windowEnd = windowEnd;
    r.anchor = anchor;
    return r;
}

PlanChange change(
    PlanChange::Kind kind, const QString &title, const QString &detail, const QDateTime &when, const NewUuid &newUuid)
{
    return PlanChange { newUuid(), kind, title, detail, when };
}

// The first start of a day with this month and day strictly after `after`.
std::optional<QDateTime> next(int month, int day, const QDateTime &after, const Calendar &calendar)
{
    // The search starts in the year of `after` itself, because the day may still lie ahead there.
    // Nine candidates are enough even for 29 February, which can be eight years away around a
    // century year without a leap day.
    const int year = calendar.date(after).year();
    for (int candidate = year; candidate <= year + 8; ++candidate) {
        if (!QDate(candidate, month, day).isValid())
            continue;
        // The comparison is strict: when `after` is the start of the wanted day, the result is the
        // same day a year later.
        const QDateTime start = calendar.startOfDay(QDate(candidate, month, day));
        if (start > after)
            return start;
    }
    return std::nullopt;
}

// Goes through at(), so both read a clock text alike: "06:30" is 23400 seconds after the day start
// and gives 390.
int minuteOf(const QDateTime &dayStart, QStringView clock)
{
    return int(dayStart.secsTo(at(dayStart, clock)) / 60);
}

Attachment attachment(
    Attachment::Kind kind, const QString &name, const QString &location, const QDateTime &added, const NewUuid &newUuid)
{
    return Attachment { Uuid::text(newUuid()), kind, name, location, added };
}

// A link attachment only for an http or https link with a host, named by its title.
std::optional<Attachment> link(
    const QString &text, const QString &title, const QDateTime &added, const NewUuid &newUuid)
{
    // Strict parsing makes a malformed text an invalid URL instead of repairing it. A text without
    // a scheme also fails the check below, because its scheme is empty.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "https"_L1 && scheme != "http"_L1) || url.host().isEmpty())
        return std::nullopt;
    // A blank title falls back to the host, so the attachment has a name in either case.
    const QString name = title.trimmed().isEmpty() ? url.host() : title.trimmed();
    return attachment(Attachment::Kind::Link, name, url.toString(QUrl::FullyEncoded), added, newUuid);
}

// The Monday-first week that contains the local day of `instant`.
QStringList weekKeys(const QDateTime &instant, const Calendar &calendar)
{
    const QDate day = calendar.date(instant);
    // Qt numbers Monday 1 to Sunday 7, so a Thursday goes back 1 - 4 = -3 days and a Monday none.
    // Index 0 of the result is Monday and 6 is Sunday, which progress() relies on when it picks
    // days by position.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    QStringList keys;
    for (int i = 0; i < 7; ++i)
        keys.append(DayKey::string(calendar.startOfDay(monday.addDays(i)), calendar));
    return keys;
}

// Returns a reference into the map, so callers change the stored record directly. A new record
// gets its day set from the key, and an existing one is returned as it is, which lets several
// routines add to the same day.
DayRecord &recordFor(QMap<QString, DayRecord> &history, const QString &key)
{
    auto it = history.find(key);
    if (it == history.end()) {
        DayRecord empty;
        empty.day = key;
        it = history.insert(key, empty);
    }
    return *it;
}

} // namespace

QDateTime at(const QDateTime &dayStart, QStringView clock)
{
    // Pieces that aren't whole numbers are skipped and missing ones count as 0, so "8" means 08:00
    // and an empty text the day start itself. Anything after the minutes is ignored. The range
    // isn't limited: "24:00" lies 86400 seconds after the start.
    QList<int> numbers;
    for (const QStringView piece : clock.split(u':')) {
        bool ok = false;
        const int number = piece.toInt(&ok);
        if (ok)
            numbers.append(number);
    }
    const int hours = numbers.value(0);
    const int minutes = numbers.value(1);
    return dayStart.addSecs(qint64(hours * 60 + minutes) * 60);
}

// Replaces the plan, the open tasks and the goals as a whole. The item ids are fixed words because
// withAttachmentsAndReminders() keys its extras by "vertrieb" and "content", and withContactList()
// searches for "linkedin"; renaming one here means renaming it there.
Sample baseDay(StoredState state, const QDateTime &dayStart, int nowMinutes, bool withLinkedIn,
    const Calendar &calendar, const NewUuid &newUuid)
{
    const auto t = [&dayStart](const char *clock) { return at(dayStart, QString::fromLatin1(clock)); };
    const QString dayKey = DayKey::string(dayStart, calendar);

    DayPlan plan;
    plan.day = dayKey;
    auto dehnen = item(u"dehnen"_s, u"Dehnen & 100 Pushups"_s, Category::Body, t("06:30"), t("07:00"),
        ItemSource::Routine, false, false, ItemStatus::Done);
    auto lesen = item(u"lesen"_s, u"Buch lesen"_s, Category::Learning, t("07:00"), t("07:45"), ItemSource::Routine,
        false, false, ItemStatus::Done);
    auto deep = item(u"deep"_s, u"Deep Work: Fendro"_s, Category::Focus, t("08:00"), t("10:00"), ItemSource::Routine,
        false, true, ItemStatus::Done);
    deep.notes = u"Mitteilungen aus"_s;
    auto vertrieb = item(u"vertrieb"_s, u"Weiterbildung: Vertrieb & Verkauf"_s, Category::Learning, t("10:15"),
        t("11:00"), ItemSource::Routine, false, false, ItemStatus::Open);
    vertrieb.notes = u"Ziel 3× pro Woche"_s;
    auto content = item(u"content"_s, u"Content-Ideen sammeln"_s, Category::Sales, t("11:00"), t("12:00"),
        ItemSource::Google, true, false, ItemStatus::Open);
    content.details = ItemDetails::make(u"Arbeit"_s, u"Google Meet"_s,
        u"Mit Jorin: Ideen für die Reels im Januar.\n"
        "https://meet.google.com/kvx-sample-reel"_s,
        std::nullopt, std::nullopt);
    auto gym = item(u"gym"_s, u"Gym Time"_s, Category::Body, t("12:00"), t("13:00"), ItemSource::AppleCalendar, true,
        false, ItemStatus::Open);
    auto mittag = item(u"mittag"_s, u"Mittagessen & Powernap"_s, Category::Pause, t("13:00"), t("14:00"),
        ItemSource::Routine, false, false, ItemStatus::Open);
    auto linkedin = item(u"linkedin"_s, u"LinkedIn-Networking"_s, Category::Sales, t("14:00"), t("15:00"),
        ItemSource::Routine, false, false, ItemStatus::Open);
    // The block is part of the plan either way; the flag only decides whether it carries the list
    // action. withContactList() can later put another path in its place.
    if (withLinkedIn)
        linkedin.action
            = ItemAction::linkedInList(u"/Users/nutzer/Projects/LinkedIn-Outreach/Vorschläge/2026-12-08.md"_s);
    auto quesk = item(u"quesk"_s, u"Quesk überarbeiten · Teil 1/12"_s, Category::Project, t("15:00"), t("16:30"),
        ItemSource::Yarvo, false, false, ItemStatus::Open);
    quesk.notes = u"Frist Ende Februar · im Plan"_s;
    auto abschluss = item(u"abschluss"_s, u"Tagesabschluss & morgen planen"_s, Category::Focus, t("16:30"), t("17:00"),
        ItemSource::Routine, false, false, ItemStatus::Open);
    auto spazieren = item(u"spazieren"_s, u"Spaziergang mit der Familie"_s, Category::Family, t("17:30"), t("18:30"),
        ItemSource::Routine, false, false, ItemStatus::Open);
    auto journal = item(u"journal"_s, u"Lesen, Erfolgstagebuch, Danksagungen"_s, Category::Learning, t("21:00"),
        t("21:45"), ItemSource::Routine, false, false, ItemStatus::Open);
    // The list takes copies, so notes, details and actions have to be set on the local items
    // before this line; a later change to them wouldn't reach the plan.
    plan.items
        = { dehnen, lesen, deep, vertrieb, content, gym, mittag, linkedin, quesk, abschluss, spazieren, journal };
    // Braced lists are evaluated from left to right, so a counting generator numbers these three
    // changes in the order they are written.
    plan.changes = {
        change(PlanChange::Kind::Merged, u"Gym Time"_s, u"aus Kalender „Arbeit“ übernommen"_s, t("09:12"), newUuid),
        change(PlanChange::Kind::Added, u"Quesk Teil 1/12"_s, u"auf 15:00 gelegt"_s, t("09:12"), newUuid),
        change(PlanChange::Kind::Added, u"LinkedIn"_s, u"18 Kontakte für 14:00 vorbereitet"_s, t("09:12"), newUuid),
    };
    plan.checkedAt = t("10:38");

    // As a deadline this lies 24 hours before the day start, which makes "o4" to "o7" overdue at
    // any time of the sample day.
    const QDateTime yesterday = dayStart.addSecs(-86'400);
    state.openTasks = {
        task(u"o1"_s, u"RA Dr. Hallweg – Fendro"_s, Category::Project, 1800),
        task(u"o2"_s, u"Jorin – Team Social Trading"_s, Category::Sales, 1800),
        task(u"o3"_s, u"Termin Ilva"_s, Category::Family, 1800),
        task(u"o4"_s, u"Quesk fertig machen"_s, Category::Project, 3600, yesterday),
        task(u"o5"_s, u"Über-mich-Video"_s, Category::Sales, 3600, yesterday),
        task(u"o6"_s, u"Glaubenssätze"_s, Category::Learning, 3600, yesterday),
        task(u"o7"_s, u"DKB kündigen"_s, Category::Project, 900, yesterday),
    };

    // The values are matched to the members of Goal by position, so a change to their order in the
    // struct must be followed here. The ids "fit", "quesk" and "growth" are the ones progress()
    // looks up.
    Goal fit { u"fit"_s, u"Bis zum Sommer fit"_s, Category::Body, u"Fit werden und gut aussehen."_s,
        u"10 kg leichter in den Sommer."_s, next(6, 21, dayStart, calendar), { u"Gym"_s, u"Pushups"_s, u"Sport"_s }, 62,
        37, std::nullopt };
    Goal queskGoal { u"quesk"_s, u"Quesk-Release im Februar"_s, Category::Project,
        u"Release im Februar, danach geht Quesk an Kunden."_s,
        u"Dann kannst du veröffentlichen und an Kunden ausliefern."_s, next(2, 26, dayStart, calendar), { u"Quesk"_s },
        25, 3, std::nullopt };
    Goal growth { u"growth"_s, u"Persönliche Weiterentwicklung"_s, Category::Learning,
        u"Lesen, Meditieren und Erfolgstagebuch: jeden Tag ein Stück weiter."_s, std::nullopt, std::nullopt,
        { u"Erfolgstagebuch"_s, u"Meditier"_s, u"Buch lesen"_s, u"Weiterbildung"_s }, 40, 41, std::nullopt };
    state.goals = { fit, queskGoal, growth };

    OpenTask deferred = task(u"o5"_s, u"Über-mich-Video drehen"_s, Category::Sales, 3600);
    // The count is put at the limit from the settings already in the state, but at least at 1, so
    // the task counts as postponed even with a limit of 0. With a limit of 3 it is 3. Its id "o5"
    // is also that of an open task above.
    deferred.postponeCount = std::max(state.settings.postponeLimit, 1);
    plan.deferred = { deferred };
    state.plan = plan;

    // With 640 minutes the clock shows 10:40, two minutes after the last planner run, which is the
    // same moment as the plan's checkedAt.
    return Sample { std::move(state), dayStart.addSecs(qint64(nowMinutes) * 60), t("10:38") };
}

// Replaces the reminders and the whole extras map, so extras the state held before are gone. The
// plan isn't touched; the notes meet their items only through the ids used as keys. One moment,
// 08:00, serves for every attachment and extras entry.
StoredState withAttachmentsAndReminders(
    StoredState state, const QDateTime &dayStart, const SampleFiles &files, const NewUuid &newUuid)
{
    const QDateTime eight = at(dayStart, u"08:00");
    QList<Attachment> vertriebFiles;
    // An attachment that is left out draws no identifier either, so with a counting generator the
    // later ones move up by one.
    if (files.offersPdf)
        vertriebFiles.append(
            attachment(Attachment::Kind::File, QString::fromUtf8(offersPdfName), *files.offersPdf, eight, newUuid));
    // Added whatever files the caller supplied, so "vertrieb" has at least one attachment. The
    // German path reads "no longer there".
    vertriebFiles.append(attachment(
        Attachment::Kind::File, u"Vertrieb-Notizen.key"_s, u"/nicht/mehr/da/Vertrieb-Notizen.key"_s, eight, newUuid));

    QMap<QString, ItemExtras> extras;
    extras.insert(
        u"vertrieb"_s, ItemExtras { vertriebFiles, u"Garantie aus Kapitel 9 fürs Fendro-Angebot prüfen."_s, eight });
    extras.insert(u"content"_s, ItemExtras { {}, u"Erst Datenschutz klären, dann Preise zeigen."_s, eight });

    QList<Attachment> tyres;
    if (files.tyrePicture)
        tyres.append(attachment(Attachment::Kind::Image, u"reifengroesse.png"_s, *files.tyrePicture, eight, newUuid));
    // The fixed link passes the checks in link(), so the reminder has this attachment even without
    // the picture.
    if (auto workshop = link(u"https://werkstatt.example.de/werkstatt"_s, u"Werkstatt-Termin buchen"_s, eight, newUuid))
        tyres.append(*workshop);

    // Seen from 10:40, this reminder at 09:30 is already past and the next one at 13:30 is still
    // to come, so the sample holds both cases. Only this one repeats, every six months.
    Reminder reifen;
    reifen.id = u"reifen"_s;
    reifen.title = u"Reifen wechseln lassen"_s;
    reifen.due = at(dayStart, u"09:30");
    reifen.repeats = ReminderRepeat::Monthly;
    reifen.everyMonths = 6;
    Reminder paket;
    paket.id = u"paket"_s;
    paket.title = u"Paket abholen"_s;
    paket.due = at(dayStart, u"13:30");
    state.reminders = { reifen, paket };

    // Reminders share the extras map with plan items; the prefix "reminder:" before the id keeps
    // the two kinds of key apart.
    extras.insert(u"reminder:reifen"_s, ItemExtras { tyres, u"Winterreifen liegen im Keller, 4 Stück."_s, eight });
    state.extras = extras;
    return state;
}

// Lists the routines, events and tasks first and then builds the plan from them by id, so a block
// and its source agree in title and category. Plan, check-in, routines, fixed events, tasks and
// reminders are all replaced; goals, history and extras stay as they came.
Sample denseDay(StoredState state, const QDateTime &dayStart, bool late, const Calendar &calendar)
{
    const auto t = [&dayStart](const char *clock) { return at(dayStart, QString::fromLatin1(clock)); };
    const QString dayKey = DayKey::string(dayStart, calendar);

    const QList<Routine> routines {
        routine(u"dehnen"_s, u"Dehnen & 100 Pushups"_s, Category::Body, 1800, 390, 540),
        routine(u"lesen"_s, u"Buch lesen"_s, Category::Learning, 2700, 420, 600),
        routine(u"vertrieb"_s, u"Weiterbildung: Vertrieb & Verkauf"_s, Category::Learning, 2700, 600, 720),
        routine(u"mittag"_s, u"Mittagessen & Powernap"_s, Category::Pause, 3600, 780, 870),
    };
    const auto fixed = [&](const char *id, const QString &title, Category category, const char *from, const char *to,
                           ItemSource source) {
        PlanItem event
            = item(QString::fromLatin1(id), title, category, t(from), t(to), source, true, false, ItemStatus::Open);
        // The key joins the source's raw value and the id with a colon, so the same id from two
        // calendars would still give two keys.
        event.sourceKeys = { Json::rawValue(source) + u':' + QString::fromLatin1(id) };
        return event;
    };
    // The last two events come from different sources and share the quarter of an hour from 16:15
    // to 16:30.
    const QList<PlanItem> fixedEvents {
        fixed("team", u"Team-Call Vertrieb"_s, Category::Sales, "09:00", "09:30", ItemSource::Google),
        fixed("content", u"Content-Ideen sammeln"_s, Category::Sales, "11:00", "12:00", ItemSource::Google),
        fixed("gym", u"Gym Time"_s, Category::Body, "12:00", "13:00", ItemSource::AppleCalendar),
        fixed("hallweg", u"Hallweg"_s, Category::Project, "16:00", "16:30", ItemSource::Yarvo),
        fixed("hallweg-call", u"Termin Hallweg"_s, Category::Project, "16:15", "16:45", ItemSource::AppleCalendar),
    };
    QList<OpenTask> tasks {
        task(u"deep"_s, u"Deep Work: Fendro"_s, Category::Focus, 7200, std::nullopt, true),
        task(u"quesk"_s, u"Angebot Quesk schreiben"_s, Category::Project, 3600),
        task(u"rechnungen"_s, u"Rechnungen prüfen"_s, Category::Project, 1800),
        task(u"linkedin"_s, u"LinkedIn-Posts planen"_s, Category::Sales, 5400),
        task(u"steuer"_s, u"Steuerunterlagen sortieren"_s, Category::Project, 7200),
    };
    // The two late tasks join the open tasks only; no block of the plan below is made from them.
    if (late) {
        const QDateTime yesterday = dayStart.addSecs(-86'400);
        tasks.append(task(u"video"_s, u"Über-mich-Video"_s, Category::Sales, 3600, yesterday));
        tasks.append(task(u"dkb"_s, u"DKB kündigen"_s, Category::Project, 900, yesterday));
    }

    // The id must be one of the routines listed above, since the search result is dereferenced at
    // once. The end follows from the routine's duration: "dehnen" at 07:45 with 1800 seconds ends
    // at 08:15.
    const auto fromRoutine = [&](const QString &id, const char *start, bool done) {
        const Routine &r
            = *std::find_if(routines.cbegin(), routines.cend(), [&](const Routine &x) { return x.id == id; });
        // The day is part of the id, so the same routine gets a different id on another day. The
        // id doubles as the item's source key.
        const QString itemID = u"routine:"_s + r.id + u'@' + dayKey;
        PlanItem planned = item(itemID, r.title, r.category, t(start), t(start).addSecs(qint64(r.duration)),
            ItemSource::Routine, false, false, done ? ItemStatus::Done : ItemStatus::Open);
        planned.sourceKeys = { itemID };
        return planned;
    };
    // As with routines, the id must be in the list. Here the end is given by hand and the estimate
    // isn't consulted; the blocks below match it, as "linkedin" does with 5400 seconds from 14:00
    // to 15:30, so change both together.
    const auto fromTask = [&](const QString &id, const char *start, const char *end, bool mustDo) {
        const OpenTask &o = *std::find_if(tasks.cbegin(), tasks.cend(), [&](const OpenTask &x) { return x.id == id; });
        return item(o.id, o.title, o.category, t(start), t(end), o.source, false, mustDo, ItemStatus::Open);
    };

    DayPlan plan;
    plan.day = dayKey;
    // The overlaps are part of the sample: "vertrieb" starts at 10:15 while "deep" runs until
    // 10:30, and "steuer" starts at 15:00 while "linkedin" runs until 15:30.
    plan.items = {
        fromRoutine(u"dehnen"_s, "07:45", late),
        fromRoutine(u"lesen"_s, "08:00", late),
        fromTask(u"deep"_s, "08:30", "10:30", true),
        fromRoutine(u"vertrieb"_s, "10:15", false),
        fromTask(u"quesk"_s, "10:30", "11:30", false),
        fromTask(u"rechnungen"_s, "11:30", "12:00", false),
        fromRoutine(u"mittag"_s, "13:00", false),
        fromTask(u"linkedin"_s, "14:00", "15:30", false),
        fromTask(u"steuer"_s, "15:00", "17:00", false),
    };
    // Appended after the other blocks, so the list isn't in order of start: the 09:00 event
    // follows the 15:00 task. Code that needs the order has to sort.
    plan.items += fixedEvents;
    plan.checkedAt = late ? t("11:08") : t("07:38");

    // The times become minutes of the day, 390 and 1350. The must-do id names the same task whose
    // block was built with the must-do flag, so the two have to change together.
    CheckIn checkIn;
    checkIn.day = dayKey;
    checkIn.wokeAt = minuteOf(dayStart, u"06:30");
    checkIn.sleepAt = minuteOf(dayStart, u"22:30");
    checkIn.energy = Energy::Normal;
    checkIn.mustDoIDs = { u"deep"_s };

    state.checkIn = checkIn;
    state.routines = routines;
    state.fixedEvents = fixedEvents;
    state.openTasks = tasks;
    // Clears reminders left by another builder; the early variant ends up with none.
    state.reminders.clear();
    if (late) {
        Reminder paket;
        paket.id = u"paket"_s;
        paket.title = u"Paket abholen"_s;
        paket.due = t("09:30");
        state.reminders = { paket };
    }
    state.plan = plan;
    const QDateTime now = late ? t("11:10") : t("07:40");
    return Sample { std::move(state), now, plan.checkedAt };
}

// The plan holds the day and no items, so the morning starts unplanned while routines, events and
// tasks are in place. Waking at 450 and sleeping at 1350 are 07:30 and 22:30.
Sample sickDay(
    StoredState state, const QDateTime &dayStart, SickSeverity severity, bool canWork, const Calendar &calendar)
{
    const QString dayKey = DayKey::string(dayStart, calendar);

    DayPlan plan;
    plan.day = dayKey;
    state.plan = plan;

    CheckIn checkIn;
    checkIn.day = dayKey;
    checkIn.wokeAt = 450;
    checkIn.sleepAt = 1350;
    checkIn.energy = Energy::Normal;
    state.checkIn = checkIn;

    // The last routine is anchored before sleep, and its window runs from 90 down to 0, so it
    // can't be read as minutes of the day like the others, where 615 means 10:15.
    state.routines = {
        routine(u"dehnen"_s, u"Dehnen & 100 Pushups"_s, Category::Focus, 1800, 390, 450),
        routine(u"vertrieb"_s, u"Weiterbildung: Vertrieb & Verkauf"_s, Category::Learning, 2700, 615, 660),
        routine(u"mittag"_s, u"Mittagessen & Powernap"_s, Category::Pause, 3600, 780, 840),
        routine(u"linkedin"_s, u"LinkedIn-Networking"_s, Category::Sales, 3600, 840, 900),
        routine(u"sport"_s, u"Sport"_s, Category::Body, 3600, 1050, 1200),
        routine(u"spazieren"_s, u"Spaziergang mit der Familie"_s, Category::Family, 3600, 1110, 1170),
        routine(u"journal"_s, u"Lesen, Erfolgstagebuch, Danksagungen"_s, Category::Learning, 2700, 90, 0,
            RoutineAnchor::BeforeSleep),
    };
    // The offsets are seconds from the day start: 39600 is 11:00 and 43200 is 12:00, each event
    // lasting an hour.
    state.fixedEvents = {
        item(u"content"_s, u"Content-Ideen sammeln"_s, Category::Sales, dayStart.addSecs(39'600),
            dayStart.addSecs(39'600 + 3600), ItemSource::Google, true, false, ItemStatus::Open),
        item(u"gym"_s, u"Gym Time"_s, Category::Body, dayStart.addSecs(43'200), dayStart.addSecs(43'200 + 3600),
            ItemSource::AppleCalendar, true, false, ItemStatus::Open),
    };
    state.openTasks = {
        task(u"deep"_s, u"Deep Work: Fendro"_s, Category::Focus, 7200, std::nullopt, true),
        task(u"o1"_s, u"RA Dr. Hallweg – Fendro"_s, Category::Project, 1800),
        task(u"o3"_s, u"Termin Ilva"_s, Category::Family, 1800),
    };

    // If no previous day can be worked out, the sickness begins today instead.
    const QString since = DayKey::adding(-1, dayKey, calendar).value_or(dayKey);
    state.health = HealthState { HealthStatus::sick(since, severity), canWork, std::nullopt };
    // 29400 seconds are 490 minutes, which is 08:10. No planner run is reported.
    return Sample { std::move(state), dayStart.addSecs(29'400), std::nullopt };
}

// Builds the history from scratch, so earlier records are dropped, and then replaces the routines.
// The goals themselves aren't created here: only those already in the state get a start.
Sample progress(StoredState state, const QDateTime &now, const Calendar &calendar)
{
    const QString today = DayKey::string(now, calendar);
    const QList<Routine> routines {
        routine(u"sport"_s, u"Sport"_s, Category::Body, 3600, 420, 1260),
        routine(u"read-book"_s, u"Buch lesen"_s, Category::Learning, 3600, 420, 1260),
        routine(u"journal"_s, u"Erfolgstagebuch"_s, Category::Learning, 1800, 420, 1260),
        routine(u"spazieren"_s, u"Spaziergang mit der Familie"_s, Category::Family, 3600, 420, 1260),
        routine(u"mittag"_s, u"Mittagessen & Powernap"_s, Category::Pause, 3600, 420, 1260),
    };
    // The position in each list is the number of weeks back, starting with the current week.
    // "sport" with 3, 5, 4 means three days this week, five last week and four the week before.
    // "mittag" has no list and so no history.
    const QList<std::pair<QString, QList<int>>> weeklyCounts {
        { u"sport"_s, { 3, 5, 4, 4, 3, 3, 3, 2, 2, 1, 1 } },
        { u"read-book"_s, { 3, 6, 5, 6, 4, 5, 3, 4, 2, 3, 2, 1 } },
        { u"journal"_s, { 3, 5, 6, 4, 5, 3, 4, 2, 3 } },
        { u"spazieren"_s, { 3, 2, 1, 2, 1, 1, 2, 1 } },
    };
    // Monday, Wednesday, Friday, Tuesday, Thursday, Saturday, Sunday.
    constexpr std::array<int, 7> fillOrder { 0, 2, 4, 1, 3, 5, 6 };

    QMap<QString, DayRecord> history;
    for (const auto &entry : weeklyCounts) {
        const QString &id = entry.first;
        const QList<int> &counts = entry.second;
        const Routine &r
            = *std::find_if(routines.cbegin(), routines.cend(), [&id](const Routine &x) { return x.id == id; });
        for (qsizetype week = 0; week < counts.size(); ++week) {
            const QStringList keys = weekKeys(calendar.addDays(now, -7 * int(week)), calendar);
            // A count of 3 fills Monday, Wednesday and Friday; the second condition caps a count
            // at seven days.
            for (int i = 0; i < counts[week] && i < int(fillOrder.size()); ++i) {
                const QString &key = keys[fillOrder[std::size_t(i)]];
                // Days still to come are skipped, not ended on, because the fill order jumps
                // about: on a Wednesday Friday is passed over, yet a Tuesday later in the order
                // would still count. The keys are compared as text, which needs later days to sort
                // higher.
                if (key > today)
                    continue;
                DayRecord &record = recordFor(history, key);
                record.doneRoutineIDs.append(r.id);
                // Routines of one category add up: 60 minutes of "read-book" and 30 of "journal"
                // on the same day make 90 for learning.
                record.minutesByCategory[Json::rawValue(r.category)] += int(r.duration / 60);
                if (r.id == "sport"_L1)
                    record.goalSteps[u"fit"_s] += 1;
                if (r.id == "journal"_L1)
                    record.goalSteps[u"growth"_s] += 1;
            }
        }
    }
    // Gives "quesk" a step on the Tuesday and Thursday of five weeks, without any routine behind
    // it. Only days before today count, so on a Wednesday this week adds just its Tuesday and the
    // total is nine.
    for (int week = 0; week <= 4; ++week) {
        const QStringList keys = weekKeys(calendar.addDays(now, -7 * week), calendar);
        for (const int position : { 1, 3 }) {
            if (keys[position] < today)
                recordFor(history, keys[position]).goalSteps[u"quesk"_s] = 1;
        }
    }

    // Days before `now`: 77 is eleven weeks, as long as the list for "sport", and 84 is twelve.
    const QMap<QString, int> startOffsets { { u"fit"_s, 77 }, { u"quesk"_s, 36 }, { u"growth"_s, 84 } };
    for (Goal &goal : state.goals) {
        const auto offset = startOffsets.constFind(goal.id);
        goal.start = offset == startOffsets.cend() ? std::nullopt : std::optional(calendar.addDays(now, -*offset));
    }
    state.routines = routines;
    state.history = history;
    return Sample { std::move(state), now, std::nullopt };
}

QByteArray contactListText()
{
    // In a raw string the indentation would become part of the text, so the lines have to stay at
    // the left margin. The entries differ on purpose in form: labels in bold or plain, a profile
    // as a link or missing, and a line without a label.
    return QByteArrayLiteral(R"(# Produkt Kolvexa: für Agenturen

| Name | Rolle | Firma | Ort | LinkedIn | Warum | Nachricht |
|---|---|---|---|---|---|---|
| Mara Lindqvist | Head of Delivery | Nordlicht Digital | Hamburg | https://www.linkedin.com/in/mara-lindqvist-example | Plant ihre Sprints noch in Tabellen | Hallo Mara, ich habe gesehen, dass ihr bei Nordlicht eure Sprints noch in Tabellen plant. Darf ich dir zeigen, wie Kolvexa den Tag eines Teams ordnet? |
| Jonas Weber | Geschäftsführer | Weber & Kern | Köln | https://www.linkedin.com/in/jonas-weber-example | Sucht einen Planer für sein Team | Hallo Jonas, du hattest nach einem Tagesplaner für dein Team gefragt. Ich baue gerade genau so etwas und würde gern deine Sicht hören. |
| Elif Şahin | Projektleiterin | Studio Form | Berlin | https://www.linkedin.com/in/elif-sahin-example | Gemeinsamer Kontakt: Mara | Kurz |

# Produkt Fokus-Coaching

### **Dr. Chloé Martin**
- **Rolle:** Coach für Selbstständige
- Firma: Atelier Clair
- Ort: Lyon
- [Profil](https://www.linkedin.com/in/chloe-martin-example)
- Warum: Schreibt über Fokus und Pausen
- Entwurf: Bonjour Chloé, deine Beiträge über Pausen haben mir gefallen. Kolvexa erinnert an genau diese Pausen – magst du es ausprobieren?
- Termin am: Donnerstag

### Tobias Roth
- Rolle: Freelancer
- Ort: München
- Hat im Forum nach Zeitblöcken gefragt
)");
}

// Changes each plan item with this id and leaves the state as it was when there is none, as after
// sickDay(). The tasks of denseDay() include a "linkedin" block too, so it works on that plan as
// well.
StoredState withContactList(StoredState state, const QString &path)
{
    for (PlanItem &item : state.plan.items) {
        if (item.id == u"linkedin"_s)
            item.action = ItemAction::linkedInList(path);
    }
    return state;
}

} // namespace SampleData
