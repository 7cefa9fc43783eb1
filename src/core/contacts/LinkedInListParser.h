#pragma once

// Reads the text of a Markdown outreach list into its contacts. Two forms, which may be mixed
// in one file: pipe tables with a header row, and blocks under headings of level 3 or deeper
// with labelled lines ("Rolle: …", "Firma: …"). Headings of level 1 and 2 name the product of
// the contacts below them. Malformed pieces yield no contact; nothing here fails.
//
// "\r\n", "\n" and "\r" each end one line, and a byte order mark at the start is dropped, so a
// list saved on any system reads the same.

#include "contacts/LinkedInContact.h"

#include <QList>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace LinkedInListParser {

// The contacts in file order; duplicates stay.
QList<LinkedInContact> parse(QStringView text);

struct Link
{
    QString text; // the matched text, which is the contact's identifier
    QUrl url;
};
// The first web link in the text: "http://" or "https://" up to white space (no-break spaces
// included), ")", "]", ">", "|" or a quote. None when nothing matches or the match is no URL.
std::optional<Link> url(QStringView text);

// The first Markdown link replaced by its text, "**" and "`" removed, white space trimmed.
QString clean(QStringView text);
// The cells of a table row; "\|" is a pipe inside a cell.
QStringList splitRow(QStringView line);
// The number of leading "#" when a space follows them; none for any other line.
std::optional<int> headingLevel(QStringView line);

} // namespace LinkedInListParser
