#pragma once

// How the full-screen screens write a time of day: hour and minute as the reader's locale writes
// them in its short form ("14:05" in German, "2:05 PM" in US English), no date, no seconds.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

QString engineTime(const QDateTime &instant, const QLocale &locale, const QTimeZone &zone);
