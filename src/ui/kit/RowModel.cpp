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
    // At most ticks of the clock the same rows come in the same order, and only values change.
    const bool sameRows = m_uniqueKeys && newKeys == m_keys;
    if (!sameRows && !followKeys(rows, newKeys)) {
        beginResetModel();
        m_rows = rows;
        m_keys = newKeys;
        m_uniqueKeys = QSet<QString>(newKeys.cbegin(), newKeys.cend()).size() == newKeys.size();
        endResetModel();
    } else {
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

bool RowModel::followKeys(const QList<QVariantHash> &rows, const QStringList &newKeys)
{
    // The rows that stay keep their order: remove those that went and insert those that came,
    // so the views keep the delegates of the rest. Rows that changed places replace the list.
    QStringList staying;
    for (const QString &key : std::as_const(m_keys))
        if (newKeys.contains(key))
            staying.append(key);
    QStringList kept;
    for (const QString &key : newKeys)
        if (m_keys.contains(key))
            kept.append(key);
    if (staying != kept || newKeys.size() != QSet<QString>(newKeys.cbegin(), newKeys.cend()).size())
        return false;
    for (qsizetype i = m_keys.size() - 1; i >= 0; --i) {
        if (newKeys.contains(m_keys.at(i)))
            continue;
        beginRemoveRows({}, int(i), int(i));
        m_rows.removeAt(i);
        m_keys.removeAt(i);
        endRemoveRows();
    }
    for (qsizetype i = 0; i < newKeys.size(); ++i) {
        if (i < m_keys.size() && m_keys.at(i) == newKeys.at(i))
            continue;
        beginInsertRows({}, int(i), int(i));
        m_rows.insert(i, rows.at(i));
        m_keys.insert(i, newKeys.at(i));
        endInsertRows();
    }
    m_uniqueKeys = true;
    return true;
}

QVariant RowModel::value(const QString &key, const QString &role) const
{
    const qsizetype row = m_keys.indexOf(key);
    return row < 0 ? QVariant() : m_rows.at(row).value(role);
}

QStringList RowModel::keys() const
{
    return m_keys;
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
