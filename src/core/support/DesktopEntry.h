#pragma once

// The facts of a freedesktop.org desktop entry ("[Desktop Entry]" group of a .desktop file) that
// tell which program an entry belongs to and how to name and draw it.

#include <QMap>
#include <QString>

#include <optional>

struct DesktopEntry
{
    QString name;
    // "Name[de]", "Name[de_AT]" … by their locale part.
    QMap<QString, QString> localizedNames;
    QString icon;
    QString startupWMClass;
    // The program of the Exec line (its first word, quotes and escapes removed), as written.
    QString program;
    // "Hidden=true": the entry counts as deleted, and hides entries of the same identifier
    // in folders of lower precedence.
    bool hidden = false;
    bool noDisplay = false;
    // "X-GNOME-Autostart-enabled=false" switches an autostart entry off without removing it.
    bool autostartEnabled = true;

    friend bool operator==(const DesktopEntry &, const DesktopEntry &) = default;

    // Reads the text of a .desktop file; none when it is not an application entry.
    static std::optional<DesktopEntry> parse(const QByteArray &text);

    // The name for a language given as "de" or "de_AT": the most specific localized name, else
    // the plain name.
    QString displayName(const QString &locale) const;

    // The first word of an Exec value, with its quoting removed.
    static QString programOf(const QString &exec);
    // The Exec value that runs exactly this program with no arguments: the path in double
    // quotes with the characters that are special inside them escaped, then escaped again as a
    // string value, and every "%" doubled so no field code is read into it.
    static QString quotedExec(const QString &program);
};
