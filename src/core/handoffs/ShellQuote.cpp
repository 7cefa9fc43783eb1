/*
 * Builds shell text and prompts; `launcher` quotes its three texts separately and gives up if one
 * of them cannot be quoted.
 */
#include "handoffs/ShellQuote.h"

using namespace Qt::StringLiterals;

namespace ShellQuote {

std::optional<QString> quote(QStringView text)
{
    if (text.contains(QChar(u'\0')))
        return std::nullopt;
    QString quoted = text.toString();
    // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
    quoted.replace(u'\'', u"'\\''"_s);
    return u'\'' + quoted + u'\'';
}

std::optional<QString> launcher(const QString &agent, const QString &folder, const QString &prompt)
{
    const auto quotedAgent = quote(agent);
    const auto quotedFolder = quote(folder);
    const auto quotedPrompt = quote(prompt);
    if (!quotedAgent || !quotedFolder || !quotedPrompt)
        return std::nullopt;
    // The script removes itself before changing folder, since a relative "$0" would no longer
    // resolve afterwards.
    return u"#!/bin/sh\nrm -f -- \"$0\"\ncd -- "_s + *quotedFolder + u" 2>/dev/null || cd \"$HOME\"\nexec "_s
        + *quotedAgent + u' ' + *quotedPrompt + u'\n';
}

QString resumePrompt(const QString &handoffPath)
{
    return u"Lies "_s + handoffPath + u" und mach dort weiter, wo die Übergabe aufhört."_s;
}

QString taskPrompt(const QString &taskPath)
{
    return u"Erledige diese Aufgabe: "_s + taskPath;
}

} // namespace ShellQuote
