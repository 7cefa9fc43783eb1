#pragma once

// The agent sessions the hook asked for a hand-off before a break, and each joined with its
// document once that has arrived.

#include "handoffs/Handoff.h"

#include <QList>
#include <QString>

#include <optional>

// One question file "<session key>.<marker key>.asked": the project on line 1, the document's
// path on line 2, and "long" on line 3 for a session that has run long. Lines as written.
struct AskedSession
{
    QString sessionID; // the file name before the marker's suffix
    QString project;
    QString target;
    bool isLong = false;

    // The file name's ending for a marker: ".<marker key>.asked".
    static QString suffix(const QString &markerID);
    static AskedSession fromFile(const QString &fileName, QStringView text, qsizetype suffixLength);

    friend bool operator==(const AskedSession &, const AskedSession &) = default;
};

struct HandoffSession
{
    QString sessionID; // the asked key, or an unclaimed document's own identifier or path
    QString project;
    std::optional<Handoff> handoff;
    QString path; // the document's path, else where the session was asked to write it
    bool isLong = false;

    // The asked sessions in their order, each with the first remaining document at its target
    // or of its session key; then every unclaimed document as a session of its own.
    static QList<HandoffSession> resolve(const QList<AskedSession> &asked, const QList<Handoff> &handoffs);

    friend bool operator==(const HandoffSession &, const HandoffSession &) = default;
};
