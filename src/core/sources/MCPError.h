#pragma once

// Why an answer of the task service could not be used, on the level of its messages. Failures of
// the transfer itself (status, connection, token) are the client's own errors.

#include <QDebug>
#include <QString>

struct MCPError
{
    enum class Kind {
        Rpc, // the answer carried a JSON-RPC error member
        Tool, // the tool ran and reported failure
        InvalidResponse, // no usable answer at all
    };

    Kind kind = Kind::InvalidResponse;
    qint64 code = 0; // Rpc only
    QString message; // Rpc: the service's message; Tool: the tool's first text

    static MCPError rpc(qint64 code, QString message) { return { Kind::Rpc, code, std::move(message) }; }
    static MCPError tool(QString message) { return { Kind::Tool, 0, std::move(message) }; }
    static MCPError invalidResponse() { return { Kind::InvalidResponse, 0, {} }; }

    friend bool operator==(const MCPError &, const MCPError &) = default;
};

// The error has no text for the user; logs show the case with its values.
QDebug operator<<(QDebug debug, const MCPError &error);
