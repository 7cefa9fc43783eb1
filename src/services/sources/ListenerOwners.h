#pragma once

// The owners of the sockets that would accept a connection to a loopback port on this machine,
// from the kernel's socket diagnostics, or from its socket tables where those cannot be asked.

#include <QList>
#include <QString>

#include <optional>

namespace ListenerOwners {

// Nothing when the kernel cannot be asked at all: then nobody can be vouched for.
std::optional<QList<uint>> read(const QString &host, quint16 port);

} // namespace ListenerOwners
