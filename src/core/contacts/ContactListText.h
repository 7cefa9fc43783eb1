#pragma once

// The bytes of an outreach list file as text: UTF-8, with a byte order mark dropped. Bytes
// that are no UTF-8 make the file unreadable instead of a list of replacement characters.

#include <QByteArray>
#include <QString>

#include <optional>

namespace ContactListText {

// The largest list we read; a bigger file is surely not a contact list.
inline constexpr qint64 maximumBytes = 2 * 1024 * 1024;

// None when the bytes are no valid UTF-8.
std::optional<QString> decode(const QByteArray &bytes);

} // namespace ContactListText
