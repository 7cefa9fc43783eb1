#pragma once

// One coarse position fix of this machine, for the weather of "where I am". The desktop's
// location service decides whether we may know it; a refusal and a missing service are kept
// apart, since the user can act on the first and not on the second.

#include <QCoroTask>

#include <variant>

class LocationSource
{
public:
    struct Fix
    {
        double latitude = 0;
        double longitude = 0;
    };
    enum class Failure {
        Denied, // the user or the system refused
        Unavailable, // no location service to ask
        Failed, // it answered with an error, stayed silent too long, or a newer request replaced this one
    };
    using Result = std::variant<Fix, Failure>;

    virtual ~LocationSource() = default;

    // One request at a time: starting one ends a pending one with Failed.
    virtual QCoro::Task<Result> current() = 0;
};
