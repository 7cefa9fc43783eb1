#pragma once

// The user's answer for a task that reached the postpone limit. Never stored.
enum class PostponeDecision {
    Today, // stays, and may be planned today again
    Agent, // handed to a coding agent; leaves the planner
    Drop, // struck off
};
