#pragma once

// Finds web links in free text (notes, locations, pasted invitations), in order of appearance.
// It knows two forms: links that start with http:// or https:// (any letter case), and bare
// host names such as "us02web.zoom.us/j/123", which it reports as http links, the way people
// paste them into calendar fields. Links of other schemes are not reported at all, so a host
// inside "ftp://…" or an address like "a@example.com" never shows up as a bare host.
//
// Building one compiles its pattern, so make one and reuse it.

#include <QList>
#include <QRegularExpression>
#include <QStringView>
#include <QUrl>

class LinkDetector
{
public:
    LinkDetector();

    // False when the pattern could not be compiled; such a detector finds nothing.
    bool isValid() const { return m_pattern.isValid(); }

    QList<QUrl> links(QStringView text) const;

private:
    QRegularExpression m_pattern;
};
