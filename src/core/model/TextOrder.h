#pragma once

// Text order by Unicode code points. QString's own order compares UTF-16 code units, which puts
// characters above U+E000 after those outside the basic plane; identifiers must sort the same
// everywhere the order is shown or stored.

#include <QStringView>

namespace TextOrder {

bool less(QStringView a, QStringView b);
int compare(QStringView a, QStringView b);

} // namespace TextOrder
