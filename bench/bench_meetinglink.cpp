/*
 * Times the meeting link search on free text and on an item's details, then the decoding of a plan
 * item from JSON. Each input is built before its loop starts, so its construction stays out of the
 * result.
 */
#include "model/MeetingLink.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

// A typical invitation: a few lines of text, one unrelated link, the meeting link near the end.
static const QString invitation
    = u"Hi all,\nplease read the agenda first: https://docs.example.com/d/1a2b3c/edit?usp=sharing\n\n"
      "Room 4.12, second floor (or remote).\n\nJoin Zoom Meeting\n"
      "https://us02web.zoom.us/j/81234567890?pwd=QWERTYuiop1234567890\n\nMeeting ID: 812 3456 7890\n"
      "Passcode: 123456\n"_s;

static void firstMeetingLinkInInvitation(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MeetingLink::first(invitation));
}
BENCHMARK(firstMeetingLinkInInvitation);

static void meetingLinkOfDetailsWithoutLink(benchmark::State &state)
{
    // No field holds a URL and both optionals are empty, so this measures the case with no link to
    // find.
    const ItemDetails details { u"Work"_s, u"Room 4.12"_s, u"Bring the slides and the budget sheet."_s, std::nullopt,
        std::nullopt };
    for (auto _ : state)
        benchmark::DoNotOptimize(MeetingLink::of(details));
}
BENCHMARK(meetingLinkOfDetailsWithoutLink);

static void decodePlanItem(benchmark::State &state)
{
    // The item carries the whole invitation in its details, so each decode handles that long text
    // too; toJson runs once, ahead of the loop.
    PlanItem item;
    item.id = u"E1"_s;
    item.title = u"Weekly"_s;
    item.start = QDateTime::fromSecsSinceEpoch(1740819600, QTimeZone::utc());
    item.duration = 1800;
    item.sourceKeys = { u"appleCalendar:E1"_s };
    item.details = ItemDetails { u"Work"_s, u"Room 4"_s, invitation, std::nullopt, std::nullopt };
    const QJsonValue json = item.toJson();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlanItem::fromJson(json));
}
BENCHMARK(decodePlanItem);

BENCHMARK_MAIN();
