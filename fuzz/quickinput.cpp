// The language model's answer to a quick input: the JSON object sliced out of whatever text
// surrounds it, read into a task whose values stay within the planner's bounds.

#include "FuzzSupport.h"
#include "model/OpenTask.h"
#include "quickadd/QuickInputParser.h"
#include "support/Text.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString answer = fuzzText(data, size);
    const QString typed = QStringLiteral("Steuererklärung fertig machen");
    const std::optional<OpenTask> task
        = QuickInputParser::parse(answer, typed, fuzzNow(), fuzzCalendar(), QStringLiteral("quick-1"));
    if (task) {
        KOLVEXA_FUZZ_REQUIRE(!task->title.isEmpty());
        KOLVEXA_FUZZ_REQUIRE(Text::graphemeCount(task->title) <= QuickInputParser::titleLimit);
        KOLVEXA_FUZZ_REQUIRE(task->estimate >= 5 * 60 && task->estimate <= 480 * 60);
        if (task->firstStep)
            KOLVEXA_FUZZ_REQUIRE(Text::graphemeCount(*task->firstStep) <= QuickInputParser::firstStepLimit);
        if (task->deadline)
            KOLVEXA_FUZZ_REQUIRE(task->deadline->isValid() && *task->deadline >= fuzzCalendar().startOfDay(fuzzNow()));
    }
    if (const std::optional<QDateTime> day = QuickInputParser::parseDay(answer, fuzzCalendar()))
        KOLVEXA_FUZZ_REQUIRE(day->isValid());
    return 0;
}
