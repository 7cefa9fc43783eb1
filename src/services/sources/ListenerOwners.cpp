#include "sources/ListenerOwners.h"

#include "sources/ListenerTable.h"

#include <QFile>

#include <array>
#include <cstring>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using ListenerTable::Listener;

namespace ListenerOwners {

namespace {

constexpr int tcpListen = 10; // TCP_LISTEN of the kernel's state numbering

// Closes the descriptor at the end of its scope.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The listening TCP sockets of one address family, from the kernel's socket diagnostics. Asked for
// listening sockets alone, the kernel walks only its table of those, where reading /proc/net/tcp
// walks every connection of the machine (milliseconds on a busy one, for every request).
bool appendListening(int fd, int family, QList<Listener> &listeners)
{
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message {};
    message.header.nlmsg_len = sizeof(message);
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = quint8(family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = 1U << tcpListen;
    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &message, sizeof(message), 0, reinterpret_cast<const sockaddr *>(&kernel), sizeof(kernel)) < 0)
        return false;

    const qsizetype addressBytes = family == AF_INET ? 4 : 16;
    alignas(nlmsghdr) std::array<char, 32 * 1024> buffer {};
    for (;;) {
        const ssize_t received = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (received <= 0)
            return false;
        // One answer holds several messages, each aligned to four bytes.
        qsizetype offset = 0;
        while (offset + qsizetype(sizeof(nlmsghdr)) <= received) {
            const auto *header = reinterpret_cast<const nlmsghdr *>(buffer.data() + offset);
            const auto length = qsizetype(header->nlmsg_len);
            if (length < qsizetype(sizeof(nlmsghdr)) || offset + length > received)
                return false;
            if (header->nlmsg_type == NLMSG_DONE)
                return true;
            if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY || length < qsizetype(NLMSG_LENGTH(sizeof(inet_diag_msg))))
                return false;
            const auto *socket = reinterpret_cast<const inet_diag_msg *>(buffer.data() + offset + NLMSG_HDRLEN);
            if (socket->idiag_family == family) {
                QByteArray address(reinterpret_cast<const char *>(socket->id.idiag_src), addressBytes);
                listeners.append({ std::move(address), ntohs(socket->id.idiag_sport), socket->idiag_uid });
            }
            offset += qsizetype(NLMSG_ALIGN(length));
        }
    }
}

std::optional<QList<Listener>> fromSocketDiagnostics()
{
    const Descriptor netlink { ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG) };
    if (netlink.fd < 0)
        return std::nullopt;
    QList<Listener> listeners;
    if (!appendListening(netlink.fd, AF_INET, listeners) || !appendListening(netlink.fd, AF_INET6, listeners))
        return std::nullopt;
    return listeners;
}

std::optional<QList<Listener>> fromTables()
{
    std::optional<QList<Listener>> listeners;
    // IPv6 may be switched off, and then its table is missing.
    for (const QString &path : { u"/proc/net/tcp"_s, u"/proc/net/tcp6"_s }) {
        QFile table(path);
        if (!table.open(QIODevice::ReadOnly))
            continue;
        if (!listeners)
            listeners.emplace();
        listeners->append(ListenerTable::parse(table.readAll()));
    }
    return listeners;
}

} // namespace

std::optional<QList<uint>> read(const QString &host, quint16 port)
{
    std::optional<QList<Listener>> listeners = fromSocketDiagnostics();
    if (!listeners)
        listeners = fromTables();
    if (!listeners)
        return std::nullopt;
    return ListenerTable::owners(*listeners, host, port);
}

} // namespace ListenerOwners
