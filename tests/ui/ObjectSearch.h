#pragma once

// Finding an object of a scene by its name, for tests that drive views.

#include <QObject>
#include <QQuickItem>
#include <QString>

namespace ObjectSearch {

// Looks through the QObject children and the visual item tree: the delegates of a list, a popup's
// content and a loader's item are children of their visual parent only as items.
template<typename T = QObject> T *find(QObject *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        if (T *found = qobject_cast<T *>(root))
            return found;
    for (QObject *child : root->children())
        if (T *found = find<T>(child, name))
            return found;
    if (auto *item = qobject_cast<QQuickItem *>(root))
        for (QQuickItem *child : item->childItems())
            if (child->parent() != item)
                if (T *found = find<T>(child, name))
                    return found;
    return nullptr;
}

} // namespace ObjectSearch
