#pragma once

// The number under which the settings remember a display: the 32-bit FNV-1a hash of the UTF-8
// bytes of its name (the RandR monitor or output name), which stays the same across launches and
// across the order in which the displays are listed.

#include <QStringView>

namespace DisplayId {

quint32 of(QStringView screenName);

} // namespace DisplayId
