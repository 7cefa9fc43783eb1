/*
 * A flat list model over rows held as name-to-value hashes and identified by their "key" entry.
 * setRows compares the new sequence of keys with the held one: a different sequence resets the
 * model, the same one is reported row by row, so views can keep their delegates. Roles are
 * numbered once in the constructor, and data() goes from role number to name to hash entry.
 */
#include "RowModel.h"

using namespace Qt::StringLiterals;

RowModel::RowModel(const QByteArrayList &roles, QObject *parent)
    : QAbstractListModel(parent)
{
    // "key" always gets Qt::UserRole + 1 and the others follow in the given order; a "key" among
    // `roles` is skipped so that it is not registered twice.
    int role = Qt::UserRole + 1;
    m_roleNames.insert(role++, "key");
    for (const QByteArray &name : roles)
        if (name != "key")
            m_roleNames.insert(role++, name);
}

void RowModel::setRows(const QList<QVariantHash> &rows)
{
    const auto keysOf = [](const QList<QVariantHash> &list) {
        QStringList keys;
        keys.reserve(list.size());
        for (const QVariantHash &row : list)
            keys.append(row.value(u"key"_s).toString());
        return keys;
    };
    // Order counts as well: going from a, b to b, a resets the model but leaves countChanged
    // silent.
    if (keysOf(rows) != keysOf(m_rows)) {
        const bool countChanges = rows.size() != m_rows.size();
        beginResetModel();
        m_rows = rows;
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        QList<int> changed;
        for (auto it = m_roleNames.cbegin(); it != m_roleNames.cend(); ++it) {
            const QString name = QString::fromLatin1(it.value());
            if (rows.at(i).value(name) != m_rows.at(i).value(name))
                changed.append(it.key());
        }
        // Stored before the signal, because views call data() while handling it, and after the
        // comparison above, which needs the old row.
        m_rows[i] = rows.at(i);
        Q_EMIT dataChanged(index(int(i)), index(int(i)), changed);
    }
}

QVariant RowModel::value(const QString &key, const QString &role) const
{
    for (const QVariantHash &row : m_rows)
        if (row.value(u"key"_s).toString() == key)
            return row.value(role);
    // An unknown key gives an invalid QVariant; among duplicate keys the first row wins.
    return {};
}

QStringList RowModel::keys() const
{
    QStringList keys;
    for (const QVariantHash &row : m_rows)
        keys.append(row.value(u"key"_s).toString());
    return keys;
}

int RowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    return m_rows.at(index.row()).value(QString::fromLatin1(m_roleNames.value(role)));
}

QHash<int, QByteArray> RowModel::roleNames() const
{
    return m_roleNames;
}
