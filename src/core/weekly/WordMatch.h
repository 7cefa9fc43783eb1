#pragma once

// Comparing goal words with block titles the way a person reads them: case and accents do not
// matter ("Café" is "cafe"), but character width does, unlike the title key of block purposes.

#include <QString>
#include <QStringView>

namespace WordMatch {

// Case folded, with the diacritical marks dropped.
QString folded(QStringView text);

// Whether needle occurs in haystack ignoring case and diacritics. An empty needle occurs nowhere.
bool containsLoosely(QStringView haystack, QStringView needle);

} // namespace WordMatch
