#include "support/DatePattern.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace DatePattern {

namespace {

// One part of a date format: a field ("dd", "MMMM", "yyyy") or literal text as written, a
// quoted run with its quotes.
struct DatePiece
{
    QString text;
    QChar field; // null for literal text
};

bool isFieldLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QList<DatePiece> datePieces(const QString &format)
{
    QList<DatePiece> pieces;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        qsizetype end = i + 1;
        if (c == u'\'') {
            // Up to the closing quote; a doubled quote inside stands for one.
            while (end < format.size()) {
                if (format.at(end) == u'\'') {
                    if (end + 1 < format.size() && format.at(end + 1) == u'\'') {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
            pieces.append({ format.mid(i, end - i), QChar() });
        } else if (isFieldLetter(c)) {
            while (end < format.size() && format.at(end) == c)
                ++end;
            pieces.append({ format.mid(i, end - i), c });
        } else {
            pieces.append({ QString(c), QChar() });
        }
        i = end;
    }
    return pieces;
}

bool isKept(const DatePiece &piece, bool withYear)
{
    // "d" and "dd" are the day of the month; "ddd" and "dddd" name the weekday.
    return (piece.field == u'd' && piece.text.size() <= 2) || piece.field == u'M' || (withYear && piece.field == u'y');
}

} // namespace

QString dayMonth(const QLocale &locale, bool withYear)
{
    const QList<DatePiece> pieces = datePieces(locale.dateFormat(QLocale::LongFormat));
    qsizetype first = -1;
    qsizetype last = -1;
    bool day = false;
    bool month = false;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!isKept(pieces.at(i), withYear))
            continue;
        if (first < 0)
            first = i;
        last = i;
        day = day || pieces.at(i).field == u'd';
        month = month || pieces.at(i).field == u'M';
    }
    if (!day || !month)
        return withYear ? u"d MMM yyyy"_s : u"d MMM"_s;

    QString pattern;
    for (qsizetype i = first; i <= last; ++i) {
        const DatePiece &piece = pieces.at(i);
        if (piece.field.isNull())
            pattern += piece.text;
        else if (isKept(piece, withYear))
            pattern += piece.field == u'M' && piece.text.size() >= 3 ? u"MMM"_s : piece.text;
    }
    // What sticks to the last field belongs to it ("d." in Hungarian, "日" in Japanese); a space
    // or a comma starts what was left out (the year, the weekday).
    for (qsizetype i = last + 1; i < pieces.size(); ++i) {
        const DatePiece &piece = pieces.at(i);
        if (!piece.field.isNull() || piece.text.startsWith(u'\'') || piece.text.at(0).isSpace() || piece.text == u","_s
            || piece.text == u"\u060C"_s || piece.text == u"\uFF0C"_s)
            break;
        pattern += piece.text;
    }
    return pattern;
}

QString numericDayMonth(const QLocale &locale)
{
    const QList<DatePiece> pieces = datePieces(locale.dateFormat(QLocale::ShortFormat));
    const auto isDayOrMonth = [](const DatePiece &piece) {
        return (piece.field == u'd' && piece.text.size() <= 2) || (piece.field == u'M' && piece.text.size() <= 2);
    };
    qsizetype first = -1;
    qsizetype last = -1;
    bool day = false;
    bool month = false;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!isDayOrMonth(pieces.at(i)))
            continue;
        if (first < 0)
            first = i;
        last = i;
        day = day || pieces.at(i).field == u'd';
        month = month || pieces.at(i).field == u'M';
    }
    // Only the two fields side by side: a year between them could not be left out cleanly.
    if (!day || !month || last - first != 2 || !pieces.at(first + 1).field.isNull())
        return u"d.MM."_s;
    QString pattern;
    for (qsizetype i = first; i <= last; ++i) {
        const DatePiece &piece = pieces.at(i);
        pattern += piece.field.isNull() ? piece.text : piece.field == u'd' ? u"d"_s : u"MM"_s;
    }
    // A point after the last field belongs to it ("19.12." in German); a slash or a dash only
    // led to the year.
    if (last + 1 < pieces.size() && pieces.at(last + 1).text == u"."_s)
        pattern += u'.';
    return pattern;
}

} // namespace DatePattern
