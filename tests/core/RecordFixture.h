#pragma once

// Helpers for the record tests: JSON fixtures written with single quotes, decoding in either
// mode the way the state document does it, and a round trip through real JSON text.

#include "support/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace RecordFixture {

using namespace Qt::StringLiterals;

inline QJsonValue parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json).replace('\'', '"'), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", json.constData());
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

inline QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    object.insert(key, value);
    return object;
}

inline QJsonObject without(QJsonObject object, const QString &key)
{
    object.remove(key);
    return object;
}

template<typename T> std::optional<T> strict(const QJsonValue &json)
{
    return Json::decode<T>(json).value;
}

// Lossy decoding reaches a record the way a salvage does: through a list of the document, which
// drops the element when the record fails.
template<typename T> std::optional<T> lossy(const QJsonValue &json)
{
    Json::LossyScope scope(true);
    const QList<T> list = Json::ObjectReader(QJsonObject { { u"list"_s, QJsonArray { json } } }).list<T>("list"_L1);
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}

template<typename T> QList<T> lossyList(const QJsonValue &array)
{
    Json::LossyScope scope(true);
    return Json::ObjectReader(QJsonObject { { u"list"_s, array } }).list<T>("list"_L1);
}

// Encodes to JSON text and reads it back, as a save followed by a load does.
template<typename T> std::optional<T> roundTrip(const T &value)
{
    const auto encoded = Json::encode(value);
    if (!encoded)
        return std::nullopt;
    const QByteArray text = QJsonDocument(encoded.value.toObject()).toJson();
    return Json::decode<T>(QJsonDocument::fromJson(text).object()).value;
}

} // namespace RecordFixture
