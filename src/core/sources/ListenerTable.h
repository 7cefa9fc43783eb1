#pragma once

// Who listens on a loopback port. The task service's token goes to whatever accepts the
// connection, and while the service is down any local user could listen on its port; so the
// client asks, before every request, whose sockets would take it. The listening sockets come from
// the kernel, as its socket tables (/proc/net/tcp and /proc/net/tcp6) or its socket-diagnostics
// answer.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace ListenerTable {

struct Listener
{
    QByteArray address; // in network order: 4 bytes for IPv4, 16 for IPv6
    quint16 port = 0;
    uint uid = 0; // the owner
    friend bool operator==(const Listener &, const Listener &) = default;
};

// The listening sockets of one table; rows that do not parse are skipped.
QList<Listener> parse(QByteArrayView table);

// The owners of the listening sockets that accept a connection to `host`:`port`: those bound to
// the host's loopback address or to the wildcard address, IPv4 or IPv6 (an IPv6 wildcard socket
// takes IPv4 connections too). `host` is "127.0.0.1", "::1" or "localhost"; any other host gives
// nothing.
QList<uint> owners(const QList<Listener> &listeners, const QString &host, quint16 port);

// The first owner that is neither the user nor root (root could read the keyring anyway, and
// port forwarders run as root).
std::optional<uint> foreignOwner(const QList<uint> &owners, uint user);

} // namespace ListenerTable
