// The outreach pane of the day window under a filter switch, as a whole: the model's rows, the
// list view's reset and its new delegates, the chips, the header and the detail, up to the frame
// drawn after the switch. Lists of 10,000 and 50,000 contacts (about 0.3 and 1.4 MB) under two
// products, written in blocks as lists are. Each iteration is one switch to a product and one
// back to all; the time reported is the process's CPU time per switch, and the line is 50 ms at
// 10,000 contacts and 150 ms at 50,000. The first switch after the pane opened is counted apart.
//
// Run offscreen with the software backend:
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software build/release/bench/bench_contactspane

#include "BenchLoop.h"
#include "BenchMain.h"
#include "DayWindowFixture.h"
#include "contacts/ContactListModel.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace BenchLoop;
using namespace DayWindowFixture;

namespace {

QByteArray paneList(int contacts)
{
    QByteArray text;
    for (const char *product : { "Alpha", "Beta" }) {
        // Short rows: 50,000 of them stay within the largest list the program reads (2 MiB).
        text += "# Produkt " + QByteArray(product) + "\n| Name | Firma |\n|---|---|\n";
        for (int i = 0; i < contacts / 2; ++i)
            text += "| Anna Berg " + QByteArray(product).left(1) + QByteArray::number(i) + " | Acme |\n";
        text += '\n';
    }
    return text;
}

// Until the window has drawn the frame after a change.
void paneWaitForFrame(const int &frames, int seen)
{
    QElapsedTimer wall;
    wall.start();
    while (frames == seen && wall.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_FilterSwitch(benchmark::State &state)
{
    const int contacts = int(state.range(0));
    DayWindowScene scene;
    scene.install(SampleDay::Morning);
    const QString path = scene.folder() + u"/Kontakte.md"_s;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(paneList(contacts)) < 0) {
        state.SkipWithError("the list could not be written");
        return;
    }
    file.close();
    StoredState doc = scene.state().snapshot();
    for (PlanItem &item : doc.plan.items) {
        if (item.id == u"linkedin"_s)
            item.action = ItemAction::linkedInList(path);
    }
    scene.state().setSnapshot(doc);
    scene.windowModel().setPaneName(u"linkedIn"_s);
    if (!scene.show()) {
        state.SkipWithError("the day window did not load");
        return;
    }
    auto *pane = scene.model<ContactListModel>(u"contactListModel"_s);
    QElapsedTimer wall;
    wall.start();
    while (pane && pane->rows()->count() != contacts && wall.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!pane || pane->rows()->count() != contacts) {
        state.SkipWithError("the pane did not list the contacts");
        return;
    }
    int frames = 0;
    QObject::connect(scene.window(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    idle(200);

    const auto timedSwitch = [&](const QString &product) {
        const int seen = frames;
        const double before = cpuMs();
        pane->chooseFilter(product);
        paneWaitForFrame(frames, seen);
        return cpuMs() - before;
    };
    const double first = timedSwitch(u"Beta"_s);
    timedSwitch(QString());
    double worst = 0;
    for (auto _ : state) {
        const double toProduct = timedSwitch(u"Beta"_s);
        const double toAll = timedSwitch(QString());
        worst = std::max({ worst, toProduct, toAll });
        state.SetIterationTime((toProduct + toAll) / 2 / 1000.0);
    }
    state.counters["first_switch_ms"] = first;
    state.counters["worst_switch_ms"] = worst;
}
BENCHMARK(BM_FilterSwitch)
    ->ArgName("contacts")
    ->Arg(10'000)
    ->Arg(50'000)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(
        argc, argv, [] { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); });
}
