#pragma once

// Fills the placeholders of a looked-up text. The string tables keep the printf-style parts the
// product's texts were written with ("%@", "%lld", "%1$@", "%.1f", "%%"), so one formatter has
// to understand them all, and numbers have to come out in the reader's locale (a decimal comma
// in German).

#include <QLocale>
#include <QString>
#include <QVariantList>

namespace TextFormat {

// Replaces each placeholder by the next argument (or the numbered one for "%n$"). "%@" takes
// any argument: texts as they are, numbers in the locale's shortest form. Integer conversions
// ("%d", "%ld", "%lld", "%u", with width and zero padding) cut a fractional number towards zero;
// "%f" keeps six fraction digits unless a precision is given. A placeholder without its argument
// and an unknown conversion stay in the text as written, so a faulty table entry shows itself
// instead of producing a wrong sentence.
QString fill(QStringView format, const QVariantList &arguments, const QLocale &locale);

} // namespace TextFormat
