#include "planner/StableUuid.h"

#include <QByteArray>

#include <array>

namespace Planner {

namespace {

constexpr quint64 fnvPrime = 0x100000001b3ULL;
constexpr quint64 fnvBasis = 0xcbf29ce484222325ULL;
constexpr quint64 swappedBasis = 0x84222325cbf29ce4ULL;

quint64 fnv1a(const QByteArray &bytes, quint64 hash)
{
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= fnvPrime; // wraps modulo 2^64, as the hash wants
    }
    return hash;
}

} // namespace

QUuid stableUUID(QStringView seed)
{
    const QByteArray bytes = seed.toUtf8();
    const std::array<quint64, 2> hashes { fnv1a(bytes, fnvBasis), fnv1a(bytes, swappedBasis) };
    QByteArray raw(16, Qt::Uninitialized);
    for (int h = 0; h < 2; ++h) {
        for (int i = 0; i < 8; ++i)
            raw[h * 8 + i] = static_cast<char>((hashes[std::size_t(h)] >> (8 * i)) & 0xff);
    }
    // RFC 4122 byte order is the order of the text form, which is the order we want.
    return QUuid::fromRfc4122(raw);
}

} // namespace Planner
