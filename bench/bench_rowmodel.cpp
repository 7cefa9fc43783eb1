// The list model of the day window's lists under a filter switch of the outreach pane: 10,000
// contact rows as the pane builds them, switched to one of two products and back to all. The
// products lie in blocks (as lists are written, under their headings) or alternate row by row.
// Each iteration is one switch there and one back; a switch is asked to stay under 50 ms.

#include "kit/RowModel.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

QList<QVariantHash> contactRows(int count, bool alternating, const QString &only = {})
{
    QList<QVariantHash> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const bool alpha = alternating ? i % 2 == 0 : i < count / 2;
        const QString product = alpha ? u"Alpha"_s : u"Beta"_s;
        if (!only.isEmpty() && product != only)
            continue;
        const QString id = u"https://www.linkedin.com/in/contact-%1"_s.arg(i);
        rows.append({ { u"key"_s, id + u"#0"_s }, { u"contactId"_s, id }, { u"name"_s, u"Anna Berg %1"_s.arg(i) },
            { u"subtitle"_s, u"Head of Delivery · Nordlicht %1"_s.arg(i) }, { u"initials"_s, u"AB"_s },
            { u"colorIndex"_s, i % 7 }, { u"sent"_s, i % 5 == 0 }, { u"skipped"_s, false }, { u"product"_s, product },
            { u"highlighted"_s, i == 3 } });
    }
    return rows;
}

void filterSwitch(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool alternating = state.range(1) != 0;
    const QList<QVariantHash> all = contactRows(count, alternating);
    const QList<QVariantHash> beta = contactRows(count, alternating, u"Beta"_s);
    RowModel model(
        { "contactId", "name", "subtitle", "initials", "colorIndex", "sent", "skipped", "product", "highlighted" });
    model.setRows(all);
    for (auto _ : state) {
        model.setRows(beta);
        model.setRows(all);
    }
    if (model.count() != count)
        state.SkipWithError("the model does not hold every row");
    // Two switches an iteration.
    state.counters["per switch"]
        = benchmark::Counter(double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(filterSwitch)
    ->ArgNames({ "rows", "alternating" })
    ->Args({ 10'000, 0 })
    ->Args({ 10'000, 1 })
    ->Args({ 1'000, 0 })
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
