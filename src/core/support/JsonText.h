#pragma once

// Pretty-printed JSON text, byte for byte what QJsonDocument::toJson(Indented) writes (object
// keys sorted, four blanks per level, UTF-8), only several times faster: the state file is
// written after every change, and Qt's writer was most of the cost of a save.

#include <QByteArray>
#include <QJsonValue>

namespace JsonText {

QByteArray pretty(const QJsonValue &value);

} // namespace JsonText
