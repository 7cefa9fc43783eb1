#pragma once

// Reading and writing one root folder in the vdir layout: each subfolder is a collection (its
// name in a "displayname" file, else the folder's name), each ".ics" file in it holds one item.
// Plain functions without shared state, so reads can run on a worker thread.

#include "CalendarStore.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

namespace VdirFolder {

template<typename T> struct Result
{
    std::optional<T> items; // nothing: an I/O error
    QString problem;
    QStringList skipped; // files that are no iCalendar documents
    QHash<QString, QString> index; // identifier -> the file that holds it
    QStringList collections; // the collection folders read
};

// The collection folders under the root, sorted.
QStringList collections(const QString &root);

// Occurrences overlapping [from, to); recurring events expanded. `addresses` are the user's own
// (compared without "mailto:" and case).
Result<QList<CalendarEvent>> readEvents(const QString &root, const QDateTime &from, const QDateTime &to,
    const Calendar &floating, const QStringList &addresses);

Result<QList<CalendarTodo>> readTodos(const QString &root);

// Rewrites the to-do `identifier` in `file`, changing only its completion; the file is replaced
// atomically.
std::optional<CalendarStore::Failure> setCompleted(
    const QString &file, const QString &identifier, bool completed, const QDateTime &now);

} // namespace VdirFolder
