#pragma once

// What the harnesses share: the input as Qt bytes and text, a fixed clock and calendar (a
// harness must give the same answer to the same bytes on every run), and a check that stops the
// run with the broken property named, which libFuzzer and the replay program both report as a
// crash with its input.

#include "support/Calendar.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A copy in a buffer of exactly the input's size, so a read beyond the input reaches the
// sanitizer's red zone instead of the fuzzer's larger buffer.
inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

inline QString fuzzText(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

inline QDateTime fuzzNow()
{
    return QDateTime(QDate(2026, 3, 29), QTime(10, 30), Qt::UTC);
}

// A zone with a daylight-saving switch on the day of fuzzNow(), where date arithmetic goes wrong
// first.
inline const Calendar &fuzzCalendar()
{
    static const Calendar calendar(QTimeZone("Europe/Berlin"));
    return calendar;
}

[[noreturn]] inline void fuzzFail(const char *property, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    std::abort();
}

#define KOLVEXA_FUZZ_REQUIRE(condition)                                                                                \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            fuzzFail(#condition, __FILE__, __LINE__);                                                                  \
    } while (false)
