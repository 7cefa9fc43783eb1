#pragma once

// Why a request to the task service failed on the way, before its answer could be read. Errors of
// the answer itself are MCPError; a request fails with one or the other.

#include "sources/MCPError.h"

#include <QDebug>

#include <variant>

struct YarvoError
{
    enum class Kind {
        Http, // a status outside 200 to 299 other than 401 and 403
        NotConnected, // no token in the keyring
        Unauthorized, // 401 or 403
        Unreachable, // the transfer failed, or nothing was sent to a listener we cannot trust
    };

    Kind kind = Kind::Unreachable;
    int status = 0; // Http only

    static YarvoError http(int status) { return { Kind::Http, status }; }
    static YarvoError notConnected() { return { Kind::NotConnected, 0 }; }
    static YarvoError unauthorized() { return { Kind::Unauthorized, 0 }; }
    static YarvoError unreachable() { return { Kind::Unreachable, 0 }; }

    friend bool operator==(const YarvoError &, const YarvoError &) = default;
};

QDebug operator<<(QDebug debug, const YarvoError &error);

using YarvoFailure = std::variant<YarvoError, MCPError>;

QDebug operator<<(QDebug debug, const YarvoFailure &failure);
