#pragma once

// Who listens on a loopback port, read from the kernel's socket tables (/proc/net/tcp and
// /proc/net/tcp6). The task service's token goes to whatever accepts the connection, and while
// the service is down any local user could listen on its port; so the client asks, before every
// request, whose sockets would take it.

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace ListenerTable {

// The owners (user ids) of the listening sockets in one table that accept a connection to
// `host`:`port`: those bound to the host's loopback address or to the wildcard address, IPv4 or
// IPv6 (an IPv6 wildcard socket takes IPv4 connections too). `host` is "127.0.0.1", "::1" or
// "localhost"; any other host gives nothing. Rows that do not parse are skipped.
QList<uint> owners(QByteArrayView table, const QString &host, quint16 port);

// The first owner that is neither the user nor root (root could read the keyring anyway, and
// port forwarders run as root).
std::optional<uint> foreignOwner(const QList<uint> &owners, uint user);

} // namespace ListenerTable
