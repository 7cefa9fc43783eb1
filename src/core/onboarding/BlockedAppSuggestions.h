#pragma once

// The applications the onboarding offers to block after work: the chat assistant, every
// application of the coding-tool catalogue, and the two team chats. Identifiers are in the form
// stored lists keep.

#include <QStringList>

namespace BlockedAppSuggestions {

// Each identifier once, where it first occurs.
const QStringList &all();
// The same list around a given catalogue of coding-tool identifiers.
QStringList around(const QStringList &codingToolIDs);

} // namespace BlockedAppSuggestions
