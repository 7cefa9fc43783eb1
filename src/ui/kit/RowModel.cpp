#include "kit/RowModel.h"

#include <utility>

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
        indexKeys();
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

void RowModel::indexKeys()
{
    m_rowOfKey.clear();
    m_rowOfKey.reserve(m_keys.size());
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (!m_rowOfKey.contains(m_keys.at(i)))
            m_rowOfKey.insert(m_keys.at(i), i);
    }
    m_uniqueKeys = m_rowOfKey.size() == m_keys.size();
}

bool RowModel::followKeys(const QList<QVariantHash> &rows, const QStringList &newKeys)
{
    // The rows that stay keep their order: remove those that went and insert those that came,
    // so the views keep the delegates of the rest. Rows that changed places replace the list.
    QHash<QString, qsizetype> newRowOfKey;
    newRowOfKey.reserve(newKeys.size());
    for (qsizetype i = 0; i < newKeys.size(); ++i) {
        newRowOfKey.insert(newKeys.at(i), i);
        if (newRowOfKey.size() != i + 1)
            return false;
    }
    // The old rows that stay, in their order, must be the new rows that were there before, in
    // theirs; and the runs of rows that went and came must be few.
    qsizetype runs = 0;
    QStringList staying;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (newRowOfKey.contains(m_keys.at(i)))
            staying.append(m_keys.at(i));
        else if (i == 0 || newRowOfKey.contains(m_keys.at(i - 1)))
            ++runs;
    }
    qsizetype next = 0;
    for (qsizetype i = 0; i < newKeys.size(); ++i) {
        if (m_rowOfKey.contains(newKeys.at(i))) {
            if (next >= staying.size() || staying.at(next) != newKeys.at(i))
                return false;
            ++next;
        } else if (i == 0 || m_rowOfKey.contains(newKeys.at(i - 1))) {
            ++runs;
        }
    }
    if (next != staying.size() || runs > maximumRuns)
        return false;

    // The index is rebuilt at the end; until then `value` looks the keys up one by one.
    const QHash<QString, qsizetype> oldRowOfKey = std::exchange(m_rowOfKey, {});
    for (qsizetype end = m_keys.size(); end > 0;) {
        if (newRowOfKey.contains(m_keys.at(end - 1))) {
            --end;
            continue;
        }
        qsizetype first = end - 1;
        while (first > 0 && !newRowOfKey.contains(m_keys.at(first - 1)))
            --first;
        beginRemoveRows({}, int(first), int(end - 1));
        m_rows.remove(first, end - first);
        m_keys.remove(first, end - first);
        endRemoveRows();
        end = first;
    }
    for (qsizetype first = 0; first < newKeys.size();) {
        if (oldRowOfKey.contains(newKeys.at(first))) {
            ++first;
            continue;
        }
        qsizetype end = first + 1;
        while (end < newKeys.size() && !oldRowOfKey.contains(newKeys.at(end)))
            ++end;
        beginInsertRows({}, int(first), int(end - 1));
        m_rows.insert(first, end - first, QVariantHash());
        m_keys.insert(first, end - first, QString());
        for (qsizetype i = first; i < end; ++i) {
            m_rows[i] = rows.at(i);
            m_keys[i] = newKeys.at(i);
        }
        endInsertRows();
        first = end;
    }
    m_rowOfKey = std::move(newRowOfKey);
    m_uniqueKeys = true;
    return true;
}

QVariant RowModel::value(const QString &key, const QString &role) const
{
    const qsizetype row = m_rowOfKey.isEmpty() && !m_keys.isEmpty() ? m_keys.indexOf(key) : m_rowOfKey.value(key, -1);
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
