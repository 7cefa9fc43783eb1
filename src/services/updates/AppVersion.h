#pragma once

#include <QString>

namespace AppVersion {

// The application's short version as set at start-up, or "?" when none was set.
QString shortVersion();

} // namespace AppVersion
