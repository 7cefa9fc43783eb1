#pragma once

// Reads an outreach list file into its contacts. Blocking: it runs on a worker thread. Only a
// regular file is read (a FIFO at the path would block a reader until someone writes), and only
// up to ContactListText::maximumBytes.

#include "contacts/LinkedInContact.h"

#include <QList>
#include <QString>

#include <optional>

struct ContactListRead
{
    enum class Outcome {
        Missing, // no path, nothing at the path, or no regular file
        Unreadable, // a file that cannot be used; `problem` says why
        Listed,
    };
    enum class Problem { None, TooLarge, NotUtf8, ReadFailed };

    Outcome outcome = Outcome::Missing;
    Problem problem = Problem::None;
    QList<LinkedInContact> contacts;

    friend bool operator==(const ContactListRead &, const ContactListRead &) = default;
};

namespace ContactListFile {

// What identifies one version of the file: a change of any part means it changed.
struct Signature
{
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNanoseconds = 0;
    friend bool operator==(const Signature &, const Signature &) = default;
};

struct Result
{
    Signature signature;
    // Empty when the file is the version of `known`, which was not read again.
    std::optional<ContactListRead> read;
};

// Reads and parses the file unless it is still the version `known` names.
Result read(const QString &path, const std::optional<Signature> &known = std::nullopt);

} // namespace ContactListFile
