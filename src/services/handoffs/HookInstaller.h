#pragma once

// Puts our hook script into the hand-off folder ("~/.kolvexa/hooks/kolvexa-claude-hook.sh") and
// registers it in Claude Code's settings ("~/.claude/settings.json"), takes both out again, and
// keeps an installed script equal to the one the program carries. Runs on the main thread.
//
// The settings file is the user's: it is rewritten only after our edit of it succeeded, keeps
// its mode (a new one is 0600 from its first byte, in a folder made 0700), is written through a
// link to the linked file, and is backed up once, before the first entry of ours goes in. Our
// own files (the script, the backup) are never written through a link: a link at their place is
// some file of the user's, and installing refuses it, a start leaves it alone with a line in the
// log. A mode is set only on a file we made, or on a backup no other name shares.

#include "handoffs/HookSettings.h"

#include <QByteArray>
#include <QString>

#include <optional>

class HookInstaller
{
public:
    struct Error
    {
        enum class Kind {
            ScriptMissing, // the program carries no hook script
            Settings, // the settings file does not read as JSON or has the wrong shape
            File, // the file system said no
        };
        Kind kind = Kind::File;
        QString message;
    };

    // `scriptSource` is the script the program carries; by default its resource.
    explicit HookInstaller(QString home, std::optional<QString> scriptSource = defaultScriptSource());
    static QString defaultScriptSource();

    QString settingsPath() const;
    QString backupPath() const;
    QString scriptPath() const;

    std::optional<Error> installHooks() const;
    // Removes our entries (the file stays byte for byte when it holds none) and the script.
    std::optional<Error> uninstallHooks() const;
    // Our entries for all three events are in the settings and the script is there and executable.
    bool isInstalled() const;
    // At launch: re-applies the backup's mode and replaces an installed script whose bytes differ
    // from the program's. Never creates the script, never touches the settings; never fails.
    void refreshInstalledScript() const;

private:
    std::optional<Error> writeSettings(const QByteArray &contents) const;
    unsigned backupMode() const;

    QString m_home;
    std::optional<QString> m_scriptSource;
};
