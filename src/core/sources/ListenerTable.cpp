/*
 * Turns the kernel's socket table text into listeners and answers who owns those that would take a
 * connection to a loopback host. parse() keeps the rows in listening state, decoding each address
 * into network-order bytes. owners() compares those bytes and the port with the addresses that
 * accepting() lists for the host, and foreignOwner() then looks through the resulting user ids.
 * Nothing is kept between calls.
 */
#include "sources/ListenerTable.h"

#include <QByteArray>

#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

namespace ListenerTable {

namespace {

using Address = QByteArray; // the address bytes in network order: 4 for IPv4, 16 for IPv6

constexpr QByteArrayView listenState = "0A";

// The kernel prints each 32-bit word of an address as the hexadecimal of the word in the machine's
// own byte order; the bytes of the word in memory are the address bytes in network order.
std::optional<Address> address(QByteArrayView hex)
{
    // One word is 8 digits and four words are 32, so the loop below can slice off 8 digits at a
    // time without running past the end.
    if (hex.size() != 8 && hex.size() != 32)
        return std::nullopt;
    Address bytes;
    for (qsizetype at = 0; at < hex.size(); at += 8) {
        bool ok = false;
        const quint32 word = hex.sliced(at, 8).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        std::array<char, 4> memory {};
        // On a little-endian machine "0100007F" reads as 0x0100007F, whose bytes in memory are 7F
        // 00 00 01, that is 127.0.0.1.
        std::memcpy(memory.data(), &word, memory.size());
        bytes.append(memory.data(), memory.size());
    }
    return bytes;
}

Address bytes(std::initializer_list<unsigned char> values)
{
    Address result;
    for (const unsigned char value : values)
        result.append(char(value));
    return result;
}

QList<Address> accepting(const QString &host)
{
    const Address v4Loopback = bytes({ 127, 0, 0, 1 });
    const Address v4Any = bytes({ 0, 0, 0, 0 });
    const Address v6Any(16, '\0');
    const Address v6Loopback = bytes({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 });
    const Address v6MappedLoopback = bytes({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 127, 0, 0, 1 });
    const QString lower = host.toLower();
    if (lower == "127.0.0.1"_L1)
        return { v4Loopback, v4Any, v6Any, v6MappedLoopback };
    if (lower == "::1"_L1)
        return { v6Loopback, v6Any };
    if (lower == "localhost"_L1)
        return { v4Loopback, v4Any, v6Any, v6MappedLoopback, v6Loopback };
    return {};
}

} // namespace

QList<Listener> parse(QByteArrayView table)
{
    QList<Listener> result;
    for (const QByteArray &line : QByteArray(table.data(), table.size()).split('\n')) {
        // "sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ..."
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The owner is field 7, so a row needs eight fields. The heading row drops out here too,
        // as its fourth field is "st".
        if (fields.size() < 8 || fields[3] != listenState)
            continue;
        const qsizetype colon = fields[1].indexOf(':');
        if (colon < 0)
            continue;
        bool portOK = false;
        // The port is hexadecimal, "1F90" being 8080, while the uid below is decimal.
        const uint port = QByteArrayView(fields[1]).sliced(colon + 1).toUInt(&portOK, 16);
        const std::optional<Address> local = address(QByteArrayView(fields[1]).first(colon));
        bool uidOK = false;
        const uint uid = fields[7].toUInt(&uidOK);
        if (!portOK || port > 0xffff || !uidOK || !local)
            continue;
        result.append({ *local, quint16(port), uid });
    }
    return result;
}

QList<uint> owners(const QList<Listener> &listeners, const QString &host, quint16 port)
{
    const QList<Address> wanted = accepting(host);
    QList<uint> result;
    for (const Listener &listener : listeners) {
        // Each matching socket adds an entry, so one user can appear several times.
        if (listener.port == port && wanted.contains(listener.address))
            result.append(listener.uid);
    }
    return result;
}

// An empty list gives nothing, just as a list holding only the user and root does.
std::optional<uint> foreignOwner(const QList<uint> &owners, uint user)
{
    for (const uint owner : owners) {
        if (owner != user && owner != 0)
            return owner;
    }
    return std::nullopt;
}

} // namespace ListenerTable
