#include "kit/RowModel.h"

#include <QSet>

using namespace Qt::StringLiterals;

RowModel::RowModel(const QByteArrayList &roles, QObject *parent)
    : QAbstractListModel(parent)
{
    int role = Qt::UserRole + 1;
    m_roleNames.insert(role++, "key");
    for (const QByteArray &name : roles)
        if (name != "key")
            m_roleNames.insert(role++, name);
}

namespace {

QStringList keysOf(const QList<QVariantHash> &rows)
{
    QStringList keys;
    keys.reserve(rows.size());
    for (const QVariantHash &row : rows)
        keys.append(row.value(u"key"_s).toString());
    return keys;
}

} // namespace

void RowModel::setRows(const QList<QVariantHash> &rows)
{
    const QStringList newKeys = keysOf(rows);
    const qsizetype oldCount = m_rows.size();
    QStringList keys = keysOf(m_rows);
    // The rows that stay keep their order: remove those that went and insert those that came,
    // so the views keep the delegates of the rest. Rows that changed places replace the list.
    QStringList staying;
    for (const QString &key : keys)
        if (newKeys.contains(key))
            staying.append(key);
    QStringList kept;
    for (const QString &key : newKeys)
        if (keys.contains(key))
            kept.append(key);
    if (staying != kept || newKeys.size() != QSet<QString>(newKeys.cbegin(), newKeys.cend()).size()) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else {
        for (qsizetype i = keys.size() - 1; i >= 0; --i) {
            if (newKeys.contains(keys.at(i)))
                continue;
            beginRemoveRows({}, int(i), int(i));
            m_rows.removeAt(i);
            keys.removeAt(i);
            endRemoveRows();
        }
        for (qsizetype i = 0; i < newKeys.size(); ++i) {
            if (i < keys.size() && keys.at(i) == newKeys.at(i))
                continue;
            beginInsertRows({}, int(i), int(i));
            m_rows.insert(i, rows.at(i));
            keys.insert(i, newKeys.at(i));
            endInsertRows();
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
            m_rows[i] = rows.at(i);
            Q_EMIT dataChanged(index(int(i)), index(int(i)), changed);
        }
    }
    if (m_rows.size() != oldCount)
        Q_EMIT countChanged();
}

QVariant RowModel::value(const QString &key, const QString &role) const
{
    for (const QVariantHash &row : m_rows)
        if (row.value(u"key"_s).toString() == key)
            return row.value(role);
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

#include "moc_RowModel.cpp"
