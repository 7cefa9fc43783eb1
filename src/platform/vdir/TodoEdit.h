#pragma once

// The text of a to-do's completion, written into an iCalendar file with only its own lines
// changed (see `VdirFolder::setCompleted` for what is written).

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace TodoEdit {

// Whether the document holds the to-do `identifier`.
bool holds(const QByteArray &document, const QString &identifier);

// The document with the to-do `identifier` marked done or open again: the document itself when
// it already is, nothing when it holds no such to-do or occurrence.
std::optional<QByteArray> completion(
    const QByteArray &document, const QString &identifier, bool completed, const QDateTime &now);

} // namespace TodoEdit
