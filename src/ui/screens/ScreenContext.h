#pragma once

// What the screens' view models read besides their screen: the texts, and the state for the
// time zone, the clock and the goals. Without a state (as in some view tests) the machine's
// zone and clock stand in and there are no goals.

#include "ApplicationDirectory.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariantList>

class AppState;
class Texts;

struct ScreenContext
{
    const Texts *texts = nullptr;
    QPointer<AppState> state;
    // The installed applications, to name them; none: by their identifiers.
    QPointer<const ApplicationDirectory> applications;

    // A time of day as the screens write it.
    QString time(const QDateTime &instant) const;
    // The hour and minute of an instant, "HH:mm" in the state's zone.
    QString hhmm(const QDateTime &instant) const;
    // A text of the screens' own table.
    QString engines(const QString &key, const QVariantList &arguments = {}) const;
    // A text of the views' common table.
    QString ui(const QString &key, const QVariantList &arguments = {}) const;
    QDateTime now() const;
};
