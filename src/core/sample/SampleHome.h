#pragma once

// The files of the sample home folder that the hand-off features read in a dry run with sample
// data: four hand-off documents, one agent run and one Codex session log.

#include "support/Calendar.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace SampleHome {

struct File
{
    QString path; // relative to the sample home
    QByteArray content;
    // The modification time to set; Linux has no settable creation time, so the one the log
    // would carry is kept here only for the record.
    std::optional<QDateTime> modified;
    std::optional<QDateTime> created;
    friend bool operator==(const File &, const File &) = default;
};

// `now` is the program's time (with the test clock); `base` the start of the latest after-work
// block, or now when there is none. The hand-offs are dated two to eight minutes before it.
QList<File> files(const QDateTime &now, const QDateTime &base, const Calendar &calendar);

} // namespace SampleHome
