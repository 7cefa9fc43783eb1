// What the coding agents leave in the hand-off folder: a hand-off document, a run file, and the
// first line of a Codex log, all read from the same text. Any text gives a record.

#include "handoffs/Handoff.h"

#include "FuzzSupport.h"
#include "handoffs/AgentRun.h"
#include "handoffs/LongRunSummary.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    const Handoff handoff = HandoffParser::parse(text, QStringLiteral("/home/u/.kolvexa/handoffs/a.md"), fuzzNow());
    KOLVEXA_FUZZ_REQUIRE(handoff.created.isValid());
    if (handoff.progress)
        KOLVEXA_FUZZ_REQUIRE(*handoff.progress >= 0 && *handoff.progress <= 100);
    if (handoff.eta)
        KOLVEXA_FUZZ_REQUIRE(handoff.eta->isValid());
    (void)Handoff::newestPerSession({ handoff, handoff });

    if (const std::optional<AgentRun> run = AgentRuns::claudeRun(QStringLiteral("session-1"), text, fuzzNow()))
        (void)AgentRuns::summary(*run, &handoff, fuzzNow());
    const AgentRun codex = AgentRuns::codexRun(
        QStringLiteral("rollout-1.jsonl"), QStringView(text).left(text.indexOf(u'\n')), fuzzNow(), fuzzNow());
    (void)AgentRuns::longRunning({ codex }, fuzzNow());
    return 0;
}
