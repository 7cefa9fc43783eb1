#pragma once

// Whether the user is ill. A sick day shortens the working day, tightens the sitting limit,
// switches hard mode off and makes the planner lighten the plan.

#include "model/DaySettings.h"
#include "model/Enums.h"
#include "model/RecordHash.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

enum class SickSeverity { Light, Heavy };

template<> struct Json::EnumNames<SickSeverity>
{
    static constexpr std::array<std::string_view, 2> names { "light", "heavy" };
};

// The answers the health questions offer; what each does is HealthState::answering.
enum class HealthAnswer { Good, Unwell, Sick, Recovered, Better, StillSick };

template<> struct Json::EnumNames<HealthAnswer>
{
    static constexpr std::array<std::string_view, 6> names { "good", "unwell", "sick", "recovered", "better",
        "stillSick" };
};

struct HealthStatus
{
    enum class Kind { Healthy, Sick };

    Kind kind = Kind::Healthy;
    // Payload of Kind::Sick: the day key of the first sick day and how bad it is.
    QString since;
    SickSeverity severity = SickSeverity::Light;

    static HealthStatus healthy() { return {}; }
    static HealthStatus sick(const QString &firstDay, SickSeverity howBad) { return { Kind::Sick, firstDay, howBad }; }
    bool isSick() const { return kind == Kind::Sick; }

    static HealthStatus fromJson(const QJsonValue &value);
    QJsonValue toJson() const;

    // A healthy status carries no payload, whatever its unused fields hold.
    friend bool operator==(const HealthStatus &a, const HealthStatus &b)
    {
        if (a.kind != b.kind)
            return false;
        return a.kind == Kind::Healthy || (a.since == b.since && a.severity == b.severity);
    }
    friend size_t qHash(const HealthStatus &s, size_t seed = 0)
    {
        return s.isSick() ? RecordHash::combine(seed, s.kind, s.since, s.severity) : RecordHash::combine(seed, s.kind);
    }
};

struct HealthState
{
    HealthStatus status;
    // Whether the user said they can work while sick; absent when not asked or not answered.
    std::optional<bool> canWork;
    // The day key on which the user last reported being well again.
    std::optional<QString> recoveredOn;

    // The state after the user's answer. A sickness keeps the day it began for as long as the
    // user stays sick, whatever severity they report; only good and recovered end it.
    HealthState answering(HealthAnswer answer, std::optional<bool> canWorkAnswer, const QString &today) const;

    // The settings in force today. On a sick day (either severity, whatever the user said about
    // working) the working day keeps 60 % of its length on the five-minute grid, the sitting limit
    // is at most 45 minutes and hard mode is off; a healthy day changes nothing.
    DaySettings effective(const DaySettings &settings) const;

    // The categories that count as work on a sick day: focus, sales and project.
    static QList<::Category> workCategories();

    // Whether a block is physical exercise: any body block, or a title with a word that begins
    // like sport, gym, push-ups, yoga and the like (folded, so "Liegestütze" counts).
    static bool isPhysical(QStringView title, ::Category category);

    static HealthState fromJson(const QJsonValue &value);
    QJsonValue toJson() const;

    friend bool operator==(const HealthState &, const HealthState &) = default;
    friend size_t qHash(const HealthState &h, size_t seed = 0)
    {
        return RecordHash::combine(seed, h.status, h.canWork, h.recoveredOn);
    }
};
