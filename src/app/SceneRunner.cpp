/*
 * Turns a scene word into calls on the running program's services, so that a dry run can put it
 * into a chosen state. run() drops the word outside a dry run, passes weather words on and has the
 * rest parsed into a variant, whose type picks the apply() overload. The overloads keep no state
 * of their own: they reach state, window model, sidebar and transition engine through m_services,
 * and what they set stays for the next word.
 */
#include "SceneRunner.h"

#include "AppServices.h"
#include "pill/StatusPillController.h"
#include "quickadd/ReminderSheetController.h"
#include "sample/SampleInstaller.h"
#include "shell/MainWindowModel.h"
#include "sidebar/SidebarUIState.h"
#include "state/AppState.h"
#include "transitions/OverlayController.h"
#include "transitions/TransitionEngine.h"
#include "weather/WeatherService.h"

#include <QTimer>

#include <algorithm>

namespace {

// Long enough to look at the block-start screen and try its Escape rule.
constexpr int blockStartSceneSeconds = 30;

} // namespace

SceneRunner::SceneRunner(AppServices &services, SceneDelays delays, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_delays(delays)
{ }

void SceneRunner::run(const QString &word)
{
    const TestSwitches &switches = m_services.switches();
    if (!switches.dryRun())
        return;
    // The weather's own words: the sample day's weather, its age and the pinned details.
    if (word.startsWith(u"weather:")) {
        // Handed over before Scene::read, so a weather word never becomes a scene, whether or not
        // the weather service knows it.
        m_services.weather().handleTestWord(word);
        return;
    }
    const auto scene = Scene::read(word, switches.sampleMode());
    if (!scene)
        return;
    // Overload resolution prefers the exact non-template apply(); a scene type without one falls
    // to the empty template in the header. A new scene type therefore compiles without an overload
    // and silently does nothing.
    std::visit([this](const auto &value) { apply(value); }, *scene);
}

void SceneRunner::apply(const Scene::CheckIn &scene)
{
    AppState &state = m_services.state();
    if (scene.forgetFirst) {
        state.setCheckIn(std::nullopt);
        m_services.windowModel().setPane(DayView::Destination::Today);
    }
    // The state is the timer's context object: if it is destroyed within the delay, the call is
    // dropped rather than made on a dangling reference. The runner may go earlier, as the lambda
    // doesn't use it.
    QTimer::singleShot(m_delays.checkIn, &state, [&state] { state.checkInNow(); });
}

void SceneRunner::apply(const Scene::Progress &scene)
{
    // Without an installer the sample progress is left out, but the pane and tab still change.
    if (SampleInstaller *installer = m_services.sampleInstaller())
        installer->installProgress();
    MainWindowModel &model = m_services.windowModel();
    model.setPane(scene.pane);
    if (scene.tab)
        model.setRoutinesTab(*scene.tab);
}

void SceneRunner::apply(const Scene::ToggleDone &scene)
{
    m_services.state().toggleDone(scene.id);
}

void SceneRunner::apply(const Scene::StartNow &scene)
{
    m_services.state().startNow(scene.id, scene.minutes);
}

void SceneRunner::apply(const Scene::Settings &scene)
{
    MainWindowModel &model = m_services.windowModel();
    model.setPane(DayView::Destination::Settings);
    model.setSettingsSection(scene.section);
}

void SceneRunner::apply(const Scene::BugReport &)
{
    MainWindowModel &model = m_services.windowModel();
    model.setPane(DayView::Destination::Settings);
    model.setSettingsSection(SettingsSection::About);
    model.setBugReportOpen(true);
}

void SceneRunner::apply(const Scene::SourceInfo &scene)
{
    MainWindowModel &model = m_services.windowModel();
    model.setPane(DayView::Destination::Today);
    model.setSourceInfo(scene.source);
}

void SceneRunner::apply(const Scene::Dock &scene)
{
    // Only the stored edge changes; the display the sidebar sits on stays.
    AppState &state = m_services.state();
    DaySettings settings = state.settings();
    settings.sidebarEdge = scene.edge;
    state.setSettings(settings);
    state.scheduleSave(AppState::saveDelayMs);
    m_services.applySidebarSettings(true);
}

void SceneRunner::apply(const Scene::EventDetails &scene)
{
    MainWindowModel &model = m_services.windowModel();
    model.setPane(DayView::Destination::Today);
    model.setEventDetailsID(scene.id);
}

void SceneRunner::apply(const Scene::Dense &scene)
{
    SampleInstaller *installer = m_services.sampleInstaller();
    // Unlike the progress scene, this one does nothing at all without an installer: the sidebar
    // flags and the follow-up would otherwise act on a day that isn't the dense one.
    if (!installer)
        return;
    installer->installDenseDay(scene.late());
    SidebarUIState &sidebar = m_services.sidebarState();
    sidebar.setListShowsUndated(scene.listShowsUndated());
    sidebar.setOverdueListOpen(scene.overdueListOpen());
    AppState &state = m_services.state();
    // The follow-up works on whatever the state holds when the timer fires. With the default
    // delay, a Reorder scene installs its day at 0 ms and replans at 2500 ms, so a word run at
    // 1000 ms that empties the plan is replanned too.
    switch (scene.follow()) {
    case Scene::Dense::Follow::Nothing:
        break;
    case Scene::Dense::Follow::Reorder:
        QTimer::singleShot(m_delays.denseFollow, &state, [&state] { state.replan(true, {}); });
        break;
    case Scene::Dense::Follow::TidyUp:
        QTimer::singleShot(m_delays.denseFollow, &state, [&state] { state.tidyUp(); });
        break;
    }
}

void SceneRunner::apply(const Scene::Empty &)
{
    // Shown as it is: no replan and no save.
    AppState &state = m_services.state();
    // Works on a copy so that the plan's other fields survive; only the items are emptied.
    DayPlan plan = state.plan();
    plan.items.clear();
    state.setPlan(plan);
    state.setReminders({});
}

void SceneRunner::apply(const Scene::Sick &scene)
{
    if (SampleInstaller *installer = m_services.sampleInstaller())
        installer->installSickDay(scene.severity, scene.canWork);
}

void SceneRunner::apply(const Scene::CloseLock &)
{
    m_services.engine().closeLock();
}

void SceneRunner::apply(const Scene::SimulateReturn &)
{
    m_services.engine().simulateReturn();
}

void SceneRunner::apply(const Scene::CheckInRitual &)
{
    m_services.engine().demoRitual(Screen::Ritual::Kind::CheckIn);
}

void SceneRunner::apply(const Scene::CheckoutRitual &scene)
{
    // The flag is passed inverted: again = true gives false as the second argument, and a first
    // showing gives true.
    m_services.engine().demoRitual(Screen::Ritual::Kind::Checkout, !scene.again);
}

void SceneRunner::apply(const Scene::CheckoutPreview &)
{
    m_services.engine().previewCheckout();
}

void SceneRunner::apply(const Scene::FeierabendPreview &scene)
{
    m_services.engine().previewFeierabend(scene.showSaved);
}

void SceneRunner::apply(const Scene::BlockStart &scene)
{
    const QList<PlanItem> &items = m_services.state().plan().items;
    const auto item = std::find_if(items.begin(), items.end(), [&](const PlanItem &i) { return i.id == scene.id; });
    // An id that isn't in the current plan shows nothing, so a scene that installs the day has to
    // run before this one.
    if (item != items.end())
        m_services.overlay().show(*item, blockStartSceneSeconds);
}

void SceneRunner::apply(const Scene::OverdueList &)
{
    SidebarUIState &sidebar = m_services.sidebarState();
    // Both flags are set, since an earlier dense scene may have left the list showing undated
    // entries.
    sidebar.setListShowsUndated(false);
    sidebar.setOverdueListOpen(true);
}

void SceneRunner::apply(const Scene::Segment &scene)
{
    // The only writer of the pinned segment: no view of the sidebar pins one.
    m_services.sidebarState().setPinnedSegmentID(scene.id);
}

void SceneRunner::apply(const Scene::Detail &scene)
{
    m_services.sidebarState().detail()->pin(scene.id, false);
}

void SceneRunner::apply(const Scene::PillOpen &)
{
    // The pill unfolds into its card and stays unfolded while it announces a block.
    m_services.pill().openForPreview();
}

void SceneRunner::apply(const Scene::NewReminder &)
{
    // The sheet can be absent, and then the word has no effect.
    if (ReminderSheetController *sheet = m_services.reminderSheet())
        sheet->show({});
}

#include "moc_SceneRunner.cpp"
