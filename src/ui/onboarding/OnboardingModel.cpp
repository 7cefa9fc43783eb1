/*
 * Turns the answers held in a draft into bindable values and three row lists, and takes the user's
 * changes back into that draft. On completion, missing helpers are fetched from the QML engine and
 * `begin` builds the draft; it needs a state by then. Setters, page moves and toggles all pass
 * through `edit`, which signals and rebuilds the lists only when an answer or the page really
 * changed. `finish` merges the draft into what the state holds at that moment, replans, and
 * announces the end last.
 */
#include "onboarding/OnboardingModel.h"

#include "ApplicationDirectory.h"
#include "kit/EngineObjects.h"
#include "kit/Texts.h"
#include "onboarding/OnboardingRecap.h"
#include "onboarding/RoutineTemplates.h"
#include "shell/MainWindowModel.h"
#include "state/AppState.h"
#include "support/Uuid.h"
#include "weekly/RoutineText.h"

#include <QQmlEngine>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

// The role names here must match the hash keys that `refreshLists` fills in; each row also carries
// a `key` entry beside them. The models belong to this object and stay empty until the first
// refresh.
OnboardingModel::OnboardingModel(QObject *parent)
    : QObject(parent)
    , m_routines(new RowModel({ "name", "line", "category", "chosen", "present" }, this))
    , m_apps(new RowModel({ "name", "chosen" }, this))
    , m_recap(new RowModel({ "symbol", "text" }, this))
{ }

// Setting a state does not build the draft. A state that arrives after completion needs a separate
// call of `begin`.
void OnboardingModel::setState(AppState *state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT sourcesChanged();
}

void OnboardingModel::setTexts(Texts *texts)
{
    if (m_texts == texts)
        return;
    // The old object is cut off first, so that a replaced `Texts` can no longer trigger a refresh
    // here.
    if (m_texts)
        disconnect(m_texts, nullptr, this, nullptr);
    m_texts = texts;
    if (m_texts)
        connect(m_texts, &Texts::languageChanged, this, &OnboardingModel::refreshLists);
    Q_EMIT sourcesChanged();
}

void OnboardingModel::setOpeningStep(const QString &step)
{
    if (m_openingStep == step)
        return;
    m_openingStep = step;
    Q_EMIT sourcesChanged();
}

// There is no check for an equal pointer: because the old connection goes first, setting the same
// directory twice still leaves one connection, not two.
void OnboardingModel::setApplications(ApplicationDirectory *applications)
{
    if (m_applications)
        disconnect(m_applications, nullptr, this, nullptr);
    m_applications = applications;
    if (m_applications)
        connect(m_applications, &ApplicationDirectory::changed, this, &OnboardingModel::reofferApps);
}

void OnboardingModel::setWindowModel(MainWindowModel *windowModel)
{
    m_windowModel = windowModel;
}

void OnboardingModel::componentComplete()
{
    // QML calls this after the properties are assigned, so helpers set by hand win over the
    // engine's. Without an engine the lookups are skipped and the draft is still built. They have
    // to come before `begin`, which asks `installed` while it picks the apps to offer.
    if (QQmlEngine *engine = qmlEngine(this)) {
        if (!m_applications)
            setApplications(EngineObjects::of(*engine).get<ApplicationDirectory>());
        if (!m_windowModel)
            m_windowModel = EngineObjects::of(*engine).get<MainWindowModel>();
    }
    begin();
}

void OnboardingModel::begin()
{
    // Without a state `m_begun` stays false, which also turns `finish` and `reofferApps` into
    // no-ops.
    if (!m_state)
        return;
    m_begun = true;
    // A new draft counts as untouched again, so a later change of the application index may
    // replace its apps.
    m_appsTouched = false;
    m_draft = OnboardingDraft::begin(
        m_state->settings(), m_state->routines(), [this](const QString &id) { return installed(id); },
        Json::fromRawValue<OnboardingStep>(m_openingStep), newGoal());
    Q_EMIT draftChanged();
    refreshLists();
}

Goal OnboardingModel::newGoal() const
{
    // Each call makes a new id, so two blank goals never share one. Without a state the time
    // passed is a null one.
    return OnboardingDraft::blankGoal(Uuid::text(QUuid::createUuid()), m_state ? m_state->now() : QDateTime());
}

bool OnboardingModel::installed(const QString &appId) const
{
    return m_applications && m_applications->find(appId, m_texts ? m_texts->effectiveLanguage() : u"de"_s);
}

QString OnboardingModel::appTitle(const QString &appId) const
{
    // The stored identifier itself is the fallback: with no directory, no entry for it, or an
    // entry with an empty name.
    if (m_applications)
        if (const auto app = m_applications->find(appId, m_texts ? m_texts->effectiveLanguage() : u"de"_s))
            if (!app->name.isEmpty())
                return app->name;
    return appId;
}

void OnboardingModel::reofferApps()
{
    if (!m_begun || m_appsTouched || !m_state)
        return;
    // A whole draft is built, but just its two app fields are taken over, so the page and the
    // answers typed so far survive. That is why the opening step and the goal can be left empty
    // here.
    const OnboardingDraft fresh = OnboardingDraft::begin(
        m_state->settings(), m_state->routines(), [this](const QString &id) { return installed(id); }, {}, {});
    m_draft.offeredApps = fresh.offeredApps;
    m_draft.appSelection = fresh.appSelection;
    refreshLists();
}

QString OnboardingModel::LO(const QString &key, const QVariantList &arguments) const
{
    return m_texts ? m_texts->LO(key, arguments) : key;
}

QString OnboardingModel::step() const
{
    return Json::rawValue(m_draft.step);
}

bool OnboardingModel::skipShown() const
{
    return m_draft.step == OnboardingStep::Goal || m_draft.step == OnboardingStep::Ai;
}

QString OnboardingModel::mainTitle() const
{
    switch (m_draft.step) {
    case OnboardingStep::Welcome:
        return LO(u"onboarding.start"_s);
    case OnboardingStep::Done:
        return LO(u"onboarding.finish"_s);
    default:
        return LO(u"onboarding.next"_s);
    }
}

// The heading's keys are made from the step's raw value ("onboarding.goal.title"); the view test
// shows that each step's texts exist in every language.
QString OnboardingModel::headingText(const QString &part) const
{
    const QString key = u"onboarding.%1.%2"_s.arg(step(), part);
    return LO(key);
}

QString OnboardingModel::eyebrow() const
{
    // The step index counts from zero, so index 0 is shown as page 1.
    return LO(u"onboarding.eyebrow"_s, { stepIndex() + 1, stepCount(), headingText(u"name"_s) });
}

QString OnboardingModel::title() const
{
    return headingText(u"title"_s);
}

QString OnboardingModel::subtitle() const
{
    return headingText(u"subtitle"_s);
}

QString OnboardingModel::progressLabel() const
{
    return LO(u"onboarding.progress"_s, { stepIndex() + 1, stepCount() });
}

// Applies the change at once, then compares with a copy from before to decide whether to signal.
// Setting a wake time of 420 over 420 ends silently, which keeps two-way bindings from echoing. A
// draft field that a new setter changes must join the comparison, or a change to it alone would go
// unannounced.
void OnboardingModel::edit(const std::function<void(OnboardingDraft &)> &change)
{
    OnboardingDraft before = m_draft;
    change(m_draft);
    if (m_draft.step == before.step && m_draft.times == before.times && m_draft.goal == before.goal
        && m_draft.goalPatterns == before.goalPatterns && m_draft.routineSelection == before.routineSelection
        && m_draft.appSelection == before.appSelection)
        return;
    Q_EMIT draftChanged();
    refreshLists();
}

void OnboardingModel::setWakeDefault(int minutes)
{
    edit([minutes](OnboardingDraft &next) { next.times.wakeDefault = minutes; });
}

void OnboardingModel::setSleepDefault(int minutes)
{
    edit([minutes](OnboardingDraft &next) { next.times.sleepDefault = minutes; });
}

void OnboardingModel::setWorkStart(int minutes)
{
    edit([minutes](OnboardingDraft &next) { next.times.workStart = minutes; });
}

void OnboardingModel::setWorkEnd(int minutes)
{
    edit([minutes](OnboardingDraft &next) { next.times.workEnd = minutes; });
}

QList<int> OnboardingModel::workdays() const
{
    // A `QSet` has no fixed order, so the days are sorted to give the view a stable list: a set of
    // 5, 1 and 3 reads as 1, 3, 5.
    QList<int> days(m_draft.times.workdays.cbegin(), m_draft.times.workdays.cend());
    std::sort(days.begin(), days.end());
    return days;
}

void OnboardingModel::setWorkdays(const QList<int> &days)
{
    // Duplicates collapse and order does not count: 2, 1, 1 over a stored 1, 2 is no change.
    edit([&days](OnboardingDraft &next) { next.times.workdays = QSet<int>(days.cbegin(), days.cend()); });
}

void OnboardingModel::setGoalTitle(const QString &title)
{
    edit([&title](OnboardingDraft &next) { next.goal.title = title; });
}

QString OnboardingModel::goalCategory() const
{
    return Json::rawValue(m_draft.goal.category);
}

void OnboardingModel::setGoalCategory(const QString &category)
{
    // An unknown raw value is ignored and the present category stays.
    if (const auto value = Json::fromRawValue<Category>(category))
        edit([value](OnboardingDraft &next) { next.goal.category = *value; });
}

void OnboardingModel::setGoalWhy(const QString &why)
{
    edit([&why](OnboardingDraft &next) { next.goal.why = why; });
}

void OnboardingModel::setGoalPatterns(const QString &patterns)
{
    edit([&patterns](OnboardingDraft &next) { next.goalPatterns = patterns; });
}

QVariant OnboardingModel::goalDeadline() const
{
    return m_draft.goal.deadline ? QVariant(*m_draft.goal.deadline) : QVariant();
}

void OnboardingModel::setGoalDeadline(const QVariant &deadline)
{
    // A value that cannot be converted gives an invalid time here, and so clears the deadline.
    const QDateTime instant = deadline.toDateTime();
    edit([&instant](OnboardingDraft &next) {
        if (instant.isValid())
            next.goal.deadline = instant;
        else
            next.goal.deadline.reset();
    });
}

QString OnboardingModel::patternsHint() const
{
    // The test uses the cleaned goal, not the typed text, so input that cleans down to nothing
    // still shows the hint.
    if (!m_draft.cleanedGoal().cleanPatterns().isEmpty() || !m_texts)
        return {};
    return m_texts->L(u"goal.edit.patterns.empty"_s, { m_texts->L(u"category."_s + goalCategory()) });
}

void OnboardingModel::proceed()
{
    if (m_draft.step == OnboardingStep::Done)
        finish();
    else
        move(1);
}

void OnboardingModel::move(int delta)
{
    edit([delta](OnboardingDraft &next) { next.move(delta); });
}

void OnboardingModel::skip()
{
    const Goal blank = newGoal();
    edit([&blank](OnboardingDraft &next) { next.skip(blank); });
}

void OnboardingModel::toggleRoutine(const QString &id)
{
    // An adopted template stays in any case; its card cannot be switched off.
    if (m_draft.existingRoutineIDs.contains(id))
        return;
    edit([&id](OnboardingDraft &next) {
        // `remove` reports whether the id was in the set, so one call both switches a chosen id
        // off and tells when to insert it instead.
        if (!next.routineSelection.remove(id))
            next.routineSelection.insert(id);
    });
}

void OnboardingModel::toggleApp(const QString &id)
{
    // An id that is not on offer is dropped before the flag below is set, so it does not count as
    // the user's touch.
    if (!m_draft.offeredApps.contains(id))
        return;
    // From here on `reofferApps` leaves the selection alone, even if the user toggles the app back
    // to where it was.
    m_appsTouched = true;
    edit([&id](OnboardingDraft &next) {
        if (!next.appSelection.remove(id))
            next.appSelection.insert(id);
    });
}

void OnboardingModel::finish()
{
    if (!m_state || !m_begun)
        return;
    // The lambda holds a copy of the guarded pointer; without texts the German default serves as
    // the title.
    const TextLookup coreTexts = [texts = m_texts](const QString &key, const QString &germanDefault) {
        return texts ? texts->lookup(u"Core"_s, key, {}, germanDefault) : germanDefault;
    };
    // Settings from what the state holds now: a page that acts at once (the language model's)
    // may have changed them since the wizard opened.
    const DaySettings settings = m_draft.finishedSettings(m_state->settings());
    // Routines and goals are merged into the state's present lists. The first replan sees the new
    // routines with the old settings; the second runs once goals and settings are in place too.
    m_state->setRoutines(m_draft.finishedRoutines(m_state->routines(), coreTexts));
    m_state->replan(false, {});
    m_state->setGoals(m_draft.finishedGoals(m_state->goals()));
    m_state->scheduleSave(AppState::saveDelayMs);
    m_state->setSettings(settings);
    m_state->replan(false, {});
    if (m_windowModel && m_windowModel->pane() != DayView::Destination::CheckIn)
        m_windowModel->setPane(DayView::Destination::CheckIn);
    // Sent last, so listeners find the state written and the pane already switched.
    Q_EMIT finished();
}

void OnboardingModel::refreshLists()
{
    // The titles and hints depend on the language as well as the draft. This signal therefore goes
    // out here, where a language change arrives too, and not only with `draftChanged`.
    Q_EMIT shownChanged();
    const TextLookup coreTexts = [texts = m_texts](const QString &key, const QString &germanDefault) {
        return texts ? texts->lookup(u"Core"_s, key, {}, germanDefault) : germanDefault;
    };
    UiTexts settingsTexts;
    settingsTexts.lookup = [texts = m_texts](const QString &key, const QVariantList &arguments) {
        return texts ? texts->LS(key, arguments) : key;
    };
    QList<QVariantHash> routineRows;
    for (const Routine &t : RoutineTemplates::all(coreTexts)) {
        // A routine already in the state shows a fixed note in place of duration, frequency and
        // window, and counts as chosen below even when the selection lacks its id.
        const bool present = m_draft.existingRoutineIDs.contains(t.id);
        const QString detail = present
            ? LO(u"onboarding.routines.present"_s)
            : QStringList { m_texts ? m_texts->durationText(t.duration) : QString(),
                  RoutineText::frequency(t, settingsTexts), RoutineText::window(t, settingsTexts) }
                  .join(u" \u00B7 "_s);
        routineRows.append({ { u"key"_s, t.id }, { u"name"_s, t.title }, { u"line"_s, detail },
            { u"category"_s, Json::rawValue(t.category) },
            { u"chosen"_s, present || m_draft.routineSelection.contains(t.id) }, { u"present"_s, present } });
    }
    m_routines->setRows(routineRows);

    QList<QVariantHash> appRows;
    for (const QString &id : std::as_const(m_draft.offeredApps))
        appRows.append(
            { { u"key"_s, id }, { u"name"_s, appTitle(id) }, { u"chosen"_s, m_draft.appSelection.contains(id) } });
    m_apps->setRows(appRows);

    UiTexts onboardingTexts;
    onboardingTexts.lookup = [this](const QString &key, const QVariantList &arguments) { return LO(key, arguments); };
    QList<QVariantHash> recapRows;
    for (const RecapRow &row : OnboardingRecap::rows(m_draft, onboardingTexts))
        recapRows.append({ { u"key"_s, row.symbol }, { u"symbol"_s, row.symbol }, { u"text"_s, row.text } });
    m_recap->setRows(recapRows);
}

#include "moc_OnboardingModel.cpp"
