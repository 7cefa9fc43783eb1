/*
 * Holds a fixed table of coding tools and answers from it which bundle identifiers exist and which
 * tool an executable path belongs to. It also builds the rows of the locked-applications list,
 * from the caller's blocked list and detected tools. There the caller's comparison decides whether
 * two identifiers mean the same application, so the two may be spelled differently.
 */
#include "transitions/CodingTools.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace CodingTools {

namespace {

bool blocks(const QStringList &base, const QString &catalogueID, const SameApplication &same)
{
    return std::any_of(base.begin(), base.end(), [&](const QString &blocked) { return same(catalogueID, blocked); });
}

} // namespace

const QList<CodingTool> &catalog()
{
    static const QList<CodingTool> tools {
        { u"claude"_s, u"Claude"_s, { u"com.anthropic.claudefordesktop"_s }, {}, std::nullopt },
        { u"claude-code"_s, u"Claude Code"_s, {}, { u"claude"_s }, u".claude"_s },
        { u"codex"_s, u"Codex"_s, { u"com.openai.codex"_s }, { u"codex"_s }, u".codex"_s },
        { u"cursor"_s, u"Cursor"_s, { u"com.todesktop.230313mzl4w4u92"_s }, {}, std::nullopt },
        { u"vscode"_s, u"VS Code"_s, { u"com.microsoft.VSCode"_s, u"com.microsoft.VSCodeInsiders"_s }, {},
            std::nullopt },
        { u"windsurf"_s, u"Windsurf"_s, { u"com.exafunction.windsurf"_s }, {}, std::nullopt },
        { u"zed"_s, u"Zed"_s, { u"dev.zed.Zed"_s, u"dev.zed.Zed-Preview"_s }, {}, std::nullopt },
        { u"xcode"_s, u"Xcode"_s, { u"com.apple.dt.Xcode"_s }, {}, std::nullopt },
        { u"terminal"_s, u"Terminal"_s, { u"com.apple.Terminal"_s }, {}, std::nullopt },
        { u"iterm"_s, u"iTerm"_s, { u"com.googlecode.iterm2"_s }, {}, std::nullopt },
        // The identifier Ghostty installs under, also its desktop entry's name on Linux.
        { u"ghostty"_s, u"Ghostty"_s, { u"com.mitchellh.ghostty"_s }, {}, std::nullopt },
        { u"warp"_s, u"Warp"_s, { u"dev.warp.Warp-Stable"_s }, {}, std::nullopt },
    };
    return tools;
}

QStringList allBundleIDs()
{
    QStringList ids;
    for (const CodingTool &tool : catalog())
        ids += tool.bundleIDs;
    return ids;
}

std::optional<QString> cliToolID(const QString &executablePath)
{
    // Empty parts are dropped, so a trailing slash does no harm, and an empty path or "/" yields
    // no tool.
    const QStringList parts = executablePath.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    // A versioned install keeps one executable per version in claude/versions/.
    const qsizetype n = parts.size();
    // The file name is then a version and can't match `cliNames`, so the two folders above it
    // decide, as in ".../claude/versions/1.0".
    if (n >= 3 && parts.at(n - 2) == "versions"_L1 && parts.at(n - 3) == "claude"_L1)
        return u"claude-code"_s;
    for (const CodingTool &tool : catalog()) {
        if (tool.cliNames.contains(parts.last()))
            return tool.id;
    }
    return std::nullopt;
}

QList<LockedApp> lockedApps(
    const QStringList &base, const QList<DetectedTool> &detected, bool toolsLocked, const SameApplication &same)
{
    QList<LockedApp> toolRows;
    QStringList toolIDs;
    for (const DetectedTool &found : detected) {
        const QStringList &ids = found.tool.bundleIDs;
        // Takes all identifiers of the tool, not just the one found: if the blocked list names
        // both VS Code variants, they merge into one tool row and neither gets a plain row.
        toolIDs += ids;
        const auto blockedID
            = std::find_if(ids.begin(), ids.end(), [&](const QString &id) { return blocks(base, id, same); });
        const bool inBase = blockedID != ids.end();
        if (!inBase && !toolsLocked)
            continue;
        LockedApp row;
        // The identifier actually found wins, then the tool's first identifier that the blocked
        // list covers. Claude Code has no identifiers, so when found by its program alone its row
        // carries no bundle identifier and `id` becomes "claude-code".
        row.bundleID = found.bundleID ? found.bundleID : (inBase ? std::optional<QString>(*blockedID) : std::nullopt);
        row.id = found.bundleID ? *found.bundleID : found.tool.id;
        row.toolName = found.tool.name;
        row.running = found.running;
        toolRows.append(row);
    }
    QList<LockedApp> rows;
    for (const QString &blocked : base) {
        const bool ofTool
            = std::any_of(toolIDs.begin(), toolIDs.end(), [&](const QString &id) { return same(id, blocked); });
        if (!ofTool)
            rows.append(LockedApp { blocked, blocked, std::nullopt, false });
    }
    return rows + toolRows;
}

} // namespace CodingTools
