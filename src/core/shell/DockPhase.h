#pragma once

// The phase of the user's day that the application icon shows, and the mascot's poses that the
// views choose by phase and situation.

#include "support/Json.h"

#include <QDateTime>

class Calendar;

enum class DockPhase { Morning, Day, Evening, Night };

template<> struct Json::EnumNames<DockPhase>
{
    static constexpr std::array<std::string_view, 4> names { "morning", "day", "evening", "night" };
};

// Night (before 05:00 and from 22:00) comes first, so working hours that reach into the night are
// cut to 05:00–21:59. At the work start the phase is already day, at the work end already evening;
// a work end not after the work start leaves no day phase.
DockPhase dockPhaseAt(int minuteOfDay, int workStart, int workEnd);
DockPhase dockPhaseAt(const QDateTime &instant, int workStart, int workEnd, const Calendar &calendar);

// The raw value names the mascot's picture.
enum class MascotPose { Morgen, Checkin, Arbeit, Feierabend, Abend, Nacht, Krank, Ziel, Winkt };

template<> struct Json::EnumNames<MascotPose>
{
    static constexpr std::array<std::string_view, 9> names { "morgen", "checkin", "arbeit", "feierabend", "abend",
        "nacht", "krank", "ziel", "winkt" };
};
