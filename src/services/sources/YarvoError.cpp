/*
 * Prints request failures for logging, a YarvoError by its kind and a YarvoFailure by whichever
 * error it holds.
 */
#include "sources/YarvoError.h"

QDebug operator<<(QDebug debug, const YarvoError &error)
{
    const QDebugStateSaver saver(debug);
    debug.nospace();
    switch (error.kind) {
    case YarvoError::Kind::Http:
        return debug << "http(" << error.status << ')';
    case YarvoError::Kind::NotConnected:
        return debug << "notConnected";
    case YarvoError::Kind::Unauthorized:
        return debug << "unauthorized";
    case YarvoError::Kind::Unreachable:
        // Leaves the switch for the final return, which also gives the function a value after it.
        break;
    }
    return debug << "unreachable";
}

QDebug operator<<(QDebug debug, const YarvoFailure &failure)
{
    return std::visit([&debug](const auto &error) { return debug << error; }, failure);
}
