#pragma once

// The key that ties an agent session's files together: its question and run files, its
// hand-off documents and its runs. Every Unicode scalar other than an ASCII letter, a digit,
// "_" or "-" becomes "_", so a key is always safe as a file name and has as many characters as
// the identifier has scalars.

#include <QString>
#include <QStringView>

namespace SessionKey {

QString sanitizedID(QStringView identifier);

} // namespace SessionKey
