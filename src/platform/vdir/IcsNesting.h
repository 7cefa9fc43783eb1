#pragma once

// How deep the components of an iCalendar document nest, judged from its text before a parser
// builds anything: a parser that builds and frees components recursively runs out of stack on a
// document of a few megabytes that is nothing but nested BEGIN lines.

#include <QByteArray>

namespace IcsNesting {

// Whether some component of `document` lies more than `levels` deep (the calendar itself is
// level 1). Content lines are unfolded and their names compared without case, as a parser does.
bool deeperThan(const QByteArray &document, int levels);

} // namespace IcsNesting
