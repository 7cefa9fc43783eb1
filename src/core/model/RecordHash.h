#pragma once

// Hashing of records by all their fields, so records can live in QSet and QHash just as they
// compare with ==. Qt 6.4 hashes neither std::optional, nor QMap, nor scoped enumerations, so
// this one helper covers them for every record.

#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QSet>

#include <optional>
#include <type_traits>

namespace RecordHash {

template<typename T> size_t one(const T &value, size_t seed);

// Order matters: two records whose fields swap values hash differently.
template<typename... T> size_t combine(size_t seed, const T &...values)
{
    size_t hash = seed;
    ((hash ^= one(values, 0) + 0x9e3779b9 + (hash << 6) + (hash >> 2)), ...);
    return hash;
}

template<typename T> struct IsOptional : std::false_type
{
};
template<typename T> struct IsOptional<std::optional<T>> : std::true_type
{
};
template<typename T> struct IsList : std::false_type
{
};
template<typename T> struct IsList<QList<T>> : std::true_type
{
};
template<typename T> struct IsSet : std::false_type
{
};
template<typename T> struct IsSet<QSet<T>> : std::true_type
{
};
template<typename T> struct IsMap : std::false_type
{
};
template<typename K, typename V> struct IsMap<QMap<K, V>> : std::true_type
{
};

template<typename T> size_t one(const T &value, size_t seed)
{
    if constexpr (std::is_enum_v<T>) {
        return qHash(std::underlying_type_t<T>(value), seed);
    } else if constexpr (IsOptional<T>::value) {
        return value ? combine(seed, true, *value) : qHash(false, seed);
    } else if constexpr (IsList<T>::value) {
        size_t hash = combine(seed, value.size());
        for (const auto &element : value)
            hash = combine(hash, element);
        return hash;
    } else if constexpr (IsSet<T>::value) {
        // A set has no order: sum the element hashes so any iteration order gives the same.
        size_t hash = qHash(value.size(), seed);
        for (const auto &element : value)
            hash += one(element, seed);
        return hash;
    } else if constexpr (IsMap<T>::value) {
        size_t hash = combine(seed, value.size());
        for (auto it = value.cbegin(); it != value.cend(); ++it)
            hash = combine(hash, it.key(), it.value());
        return hash;
    } else {
        return qHash(value, seed);
    }
}

} // namespace RecordHash
