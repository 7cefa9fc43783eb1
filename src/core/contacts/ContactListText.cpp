/*
 * Decodes the bytes in one stateless go, so a sequence cut short at the end is an error too.
 */
#include "contacts/ContactListText.h"

#include <QStringDecoder>

std::optional<QString> ContactListText::decode(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}
