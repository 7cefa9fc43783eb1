#pragma once

// JSON fixtures for record tests. They are written with single quotes so they read well inside
// C++ strings (moc in Qt 6.4 cannot parse raw string literals).

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QtGlobal>

namespace JsonFixture {

inline QJsonValue parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json).replace('\'', '"'), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", json.constData());
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// The fixture as real JSON text, for code that reads bytes.
inline QByteArray doubleQuoted(const QByteArray &singleQuoted)
{
    return QByteArray(singleQuoted).replace('\'', '"');
}

// Compact text of a value, for comparing what a record writes.
inline QByteArray text(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
}

} // namespace JsonFixture
