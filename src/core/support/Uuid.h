#pragma once

#include <QString>
#include <QUuid>

namespace Uuid {

// The canonical text of an identifier as we store and show it: upper case, no braces.
QString text(const QUuid &uuid);

} // namespace Uuid
