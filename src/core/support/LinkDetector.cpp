#include "LinkDetector.h"

using namespace Qt::StringLiterals;

namespace {

QString pattern()
{
    // What ends a link: white space, angle brackets and quotation marks, which people and mail
    // programs put around links.
    const QString linkBody = uR"([^\s<>"\x{201C}\x{201D}\x{201E}\x{00AB}\x{00BB}])"_s;
    // A scheme link must not continue a word ("xhttp://"); a bare host must not continue a word,
    // an address ("a@host"), a longer host or a path ("ftp://host", "/host").
    const QString schemeLink = uR"((?<![\p{L}\p{N}_+.-])(?<scheme>(?i:https?)://)%1+)"_s.arg(linkBody);
    const QString label = uR"([\p{L}\p{N}](?:[\p{L}\p{N}-]*[\p{L}\p{N}])?)"_s;
    const QString bareHost
        = uR"((?<![\p{L}\p{N}_@.:/+-])(?:%1\.)+\p{L}{2,}(?::\d{1,5})?(?:[/?#]%2*)?)"_s.arg(label, linkBody);
    return schemeLink + u'|' + bareHost;
}

// Sentence punctuation right after a link belongs to the sentence, and so does a closing
// bracket that has no opening one inside the link ("(see https://host/x)").
QStringView withoutTrailingPunctuation(QStringView link)
{
    while (!link.isEmpty()) {
        const QChar last = link.back();
        if (u".,;:!?'"_s.contains(last)) {
            link.chop(1);
            continue;
        }
        const qsizetype closer = u")]}"_s.indexOf(last);
        if (closer >= 0 && link.count(u"([{"_s.at(closer)) < link.count(last)) {
            link.chop(1);
            continue;
        }
        break;
    }
    return link;
}

} // namespace

LinkDetector::LinkDetector()
    : m_pattern(pattern(), QRegularExpression::UseUnicodePropertiesOption)
{
    m_pattern.optimize();
}

QList<QUrl> LinkDetector::links(QStringView text) const
{
    QList<QUrl> found;
    if (!isValid())
        return found;
    auto matches = m_pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const bool hasScheme = match.capturedLength(u"scheme") > 0;
        const QStringView link = withoutTrailingPunctuation(match.capturedView());
        if (hasScheme && link.size() <= match.capturedLength(u"scheme"))
            continue;
        const QUrl url(hasScheme ? link.toString() : u"http://"_s + link.toString(), QUrl::TolerantMode);
        if (url.isValid() && !url.host().isEmpty())
            found.append(url);
    }
    return found;
}
