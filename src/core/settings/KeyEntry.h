#pragma once

// What saving a typed language-model key does: the text is trimmed of white space and line
// breaks at both ends; nothing is left, nothing happens. A key that keeps a control character
// inside is refused like a failed store: the router skips such keys, so "saved" would be untrue.

#include <QString>

struct KeyEntry
{
    enum class Outcome { Nothing, Refused, Store };

    Outcome outcome = Outcome::Nothing;
    QString key; // what goes to the keyring, only for Store

    static KeyEntry read(const QString &typed);
};
