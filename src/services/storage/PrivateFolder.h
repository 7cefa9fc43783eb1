#pragma once

// Folders that only this user can reach. The runtime folder is shared by everything the user
// runs, so a demonstration's files go into a folder of their own that is checked to be ours
// before anything is written into or removed from it.

#include <QString>

namespace PrivateFolder {

// A real folder (not a link to one), owned by this user, that nobody else may read, write or
// enter.
bool isPrivate(const QString &path);

} // namespace PrivateFolder
