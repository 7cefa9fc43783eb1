#pragma once

// The owners of the sockets that would accept a connection to a loopback port, from the kernel's
// socket tables of this machine.

#include <QList>
#include <QString>

#include <optional>

namespace ListenerOwners {

// Nothing when neither table can be read: then nobody can be vouched for.
std::optional<QList<uint>> read(const QString &host, quint16 port);

} // namespace ListenerOwners
