// One agenda request to the task service over loopback, from the call to the mapped agenda:
// 200 open tasks and 20 events, answered as plain JSON and as an event stream. The session is
// set up before the timing, as it is for every request after the first.

#include "FakeSecretStore.h"
#include "FakeYarvoService.h"
#include "sources/YarvoClient.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

JSONValue agendaPayload()
{
    JSONValue::Array tasks;
    for (int i = 0; i < 200; ++i) {
        tasks.append(JSONValue::Object { { u"id"_s, u"task-%1"_s.arg(i) }, { u"title"_s, u"Task number %1"_s.arg(i) },
            { u"due"_s, u"2026-03-%1"_s.arg(12 + i % 10) }, { u"estimateMinutes"_s, 15 + i % 60 },
            { u"status"_s, u"open"_s } });
    }
    JSONValue::Array events;
    for (int i = 0; i < 20; ++i) {
        events.append(JSONValue::Object { { u"id"_s, u"event-%1"_s.arg(i) }, { u"title"_s, u"Meeting %1"_s.arg(i) },
            { u"start"_s, u"2026-03-12T%1:00:00+01:00"_s.arg(8 + i / 2, 2, 10, QChar(u'0')) },
            { u"end"_s, u"2026-03-12T%1:30:00+01:00"_s.arg(8 + i / 2, 2, 10, QChar(u'0')) },
            { u"calendar"_s, u"Work"_s }, { u"location"_s, u"Room %1"_s.arg(i) } });
    }
    return JSONValue::Object { { u"events"_s, events }, { u"tasks"_s, tasks } };
}

void agenda(benchmark::State &state, FakeYarvoService::Mode mode)
{
    LoopbackHttpServer server;
    FakeYarvoService service(server);
    service.mode = mode;
    const JSONValue result = FakeYarvoService::textResult(agendaPayload());
    service.agenda = [&result](const JSONValue &) { return result; };
    FakeSecretStore secrets;
    secrets.items.insert(u"yarvo-token"_s, QString::fromUtf8(service.token));
    QNetworkAccessManager network;
    YarvoClient::Options options;
    options.endpoint = service.endpoint();
    options.network = &network;
    options.secrets = &secrets;
    YarvoClient client(options);
    const Calendar calendar(QTimeZone("Europe/Berlin"));
    const QDateTime day = calendar.instant(QDate(2026, 3, 12), 600);

    auto first = QCoro::waitFor(client.agenda(day, calendar));
    const auto *warm = std::get_if<YarvoMapper::Agenda>(&first);
    if (!warm || warm->tasks.size() != 200 || warm->events.size() != 20) {
        state.SkipWithError("the agenda did not come through");
        return;
    }
    for (auto _ : state) {
        auto answer = QCoro::waitFor(client.agenda(day, calendar));
        benchmark::DoNotOptimize(answer);
    }
}

} // namespace

BENCHMARK_CAPTURE(agenda, json, FakeYarvoService::Mode::Json)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(agenda, eventStream, FakeYarvoService::Mode::EventStream)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The request's own log lines would otherwise be timed as well.
    QLoggingCategory::setFilterRules(u"com.zelmo.kolvexa.yarvo.info=false"_s);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
