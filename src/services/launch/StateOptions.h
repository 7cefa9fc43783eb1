#pragma once

// What the launch switches decide for the state object. The state itself never reads the
// switches, so only the composition root and its tests know that a demonstration exists.

#include "state/AppState.h"

class TestSwitches;

namespace StateOptions {

// Where a run keeps the image files of attachments: with sample data in a dry run a private
// folder below the user's runtime folder, so a demonstration never touches the real ones;
// otherwise the standard folder.
AttachmentFiles attachmentFiles(const TestSwitches &switches);

// The attachment folder above and the onboarding the switches force, if any.
AppState::Options forSwitches(const TestSwitches &switches);

} // namespace StateOptions
