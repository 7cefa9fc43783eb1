#pragma once

// Starting at login through the XDG autostart folder: the program's own desktop entry, with its
// Exec line naming this binary, as "com.zelmo.kolvexa.desktop" in that folder. Present and not
// switched off ("Hidden=true", "X-GNOME-Autostart-enabled=false") means enabled.

#include "LoginItem.h"

#include <QByteArray>

class XdgAutostart final : public LoginItem
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView fileName { "com.zelmo.kolvexa.desktop" };

    // `folder`: the autostart folder; `program`: the binary to start; `shippedEntry`: the text
    // of the desktop entry the program is installed with.
    XdgAutostart(QString folder, QString program, QByteArray shippedEntry, QObject *parent = nullptr);

    // "$XDG_CONFIG_HOME/autostart", "~/.config/autostart" without it.
    static QString standardFolder();
    // The desktop entry built into the program.
    static QByteArray builtInEntry();

    Status status() const override;
    std::optional<QString> setRegistered(bool on) override;

    QString path() const;
    // The entry that switching on writes.
    QByteArray entry() const;

private:
    QString m_folder;
    QString m_program;
    QByteArray m_shippedEntry;
};
