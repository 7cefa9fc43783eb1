/*
 * Prints an MCPError for the logs, showing only the values its kind uses.
 */
#include "sources/MCPError.h"

QDebug operator<<(QDebug debug, const MCPError &error)
{
    // Restores the caller's spacing on return, so nospace() affects this output alone.
    const QDebugStateSaver saver(debug);
    debug.nospace();
    switch (error.kind) {
    case MCPError::Kind::Rpc:
        return debug << "rpc(code: " << error.code << ", message: " << error.message << ')';
    case MCPError::Kind::Tool:
        return debug << "tool(" << error.message << ')';
    case MCPError::Kind::InvalidResponse:
        break;
    }
    return debug << "invalidResponse";
}
