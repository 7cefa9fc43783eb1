#pragma once

// Texts from agents' files and plan titles, made fit for one line: a notification, a row, the
// break marker. Line breaks, tabs and control characters become blanks, invisible format
// characters go, runs of white space collapse to one blank, and the result is cut to a number
// of user-perceived characters.

#include <QString>
#include <QStringView>

namespace SafeText {

// Cut to `limit` characters; with `ellipsis` and a limit of at least 2 a cut text ends in "…"
// and still holds exactly `limit` characters.
QString line(QStringView text, qsizetype limit, bool ellipsis = true);

} // namespace SafeText
