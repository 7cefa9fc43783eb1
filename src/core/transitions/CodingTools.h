#pragma once

// The coding tools the program knows: AI chat and agent applications, editors and terminals in
// which the user works with coding agents. After work and in hard mode they can be locked with
// the user's blocked applications, and the Feierabend screen lists which are locked.
//
// Identifiers here are in the form stored data carries; the window-system layer's alias table
// maps them to the desktop's own identifiers.

#include "model/RecordHash.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct CodingTool
{
    QString id;
    QString name;
    QStringList bundleIDs; // empty for a tool that is only a command-line program
    QStringList cliNames; // executables' file names
    std::optional<QString> configDir; // in the home folder
    friend bool operator==(const CodingTool &, const CodingTool &) = default;
    friend size_t qHash(const CodingTool &t, size_t seed = 0)
    {
        return RecordHash::combine(seed, t.id, t.name, t.bundleIDs, t.cliNames, t.configDir);
    }
};

struct DetectedTool
{
    CodingTool tool;
    std::optional<QString> bundleID; // the application found; none when only its program or folder was
    bool running = false;
    friend bool operator==(const DetectedTool &, const DetectedTool &) = default;
    friend size_t qHash(const DetectedTool &t, size_t seed = 0)
    {
        return RecordHash::combine(seed, t.tool, t.bundleID, t.running);
    }
};

// One row of the Feierabend screen's list of locked applications.
struct LockedApp
{
    QString id; // a bundle identifier, or the tool's id for a tool found without one
    std::optional<QString> bundleID;
    std::optional<QString> toolName; // none for an ordinary blocked application
    bool running = false; // always false for ordinary blocked applications
    friend bool operator==(const LockedApp &, const LockedApp &) = default;
    friend size_t qHash(const LockedApp &a, size_t seed = 0)
    {
        return RecordHash::combine(seed, a.id, a.bundleID, a.toolName, a.running);
    }
};

namespace CodingTools {

// Whether an identifier of the catalogue names the application that a blocked list names.
using SameApplication = std::function<bool(const QString &catalogueID, const QString &blockedID)>;

inline bool sameIdentifier(const QString &catalogueID, const QString &blockedID)
{
    return catalogueID == blockedID;
}

// In a fixed order: that of detection and of the command-line lookup.
const QList<CodingTool> &catalog();
// Tool by tool in catalogue order.
QStringList allBundleIDs();
// The catalogue tool whose command-line program lives at the path, if any.
std::optional<QString> cliToolID(const QString &executablePath);
// Plain rows for the blocked applications outside the detected tools first, then one row per
// detected tool that is blocked, or every detected tool when coding tools are locked as a whole.
QList<LockedApp> lockedApps(const QStringList &base, const QList<DetectedTool> &detected, bool toolsLocked,
    const SameApplication &same = sameIdentifier);

} // namespace CodingTools
