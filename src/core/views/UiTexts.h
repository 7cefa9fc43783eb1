#pragma once

// How pure code reaches the texts of the string table "UI" without reading it: the caller hands
// in a lookup (key and format arguments to the finished text) and the locale that formats dates.

#include <QLocale>
#include <QString>
#include <QVariantList>

#include <functional>

struct UiTexts
{
    // Key and arguments to the text; a missing key should give the key itself.
    std::function<QString(const QString &key, const QVariantList &arguments)> lookup;
    QLocale locale = QLocale::c();

    QString text(const QString &key, const QVariantList &arguments = {}) const
    {
        return lookup ? lookup(key, arguments) : key;
    }
};
