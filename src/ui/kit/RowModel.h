#pragma once

// A small list model for the day window's lists: rows are maps of role name to value, one of
// which ("key") identifies the row. Setting new rows changes only what changed: rows that went
// are removed, rows that came are inserted and the others are updated in place, so their
// delegates stay and can animate to new values. Rows that swapped places replace the whole list,
// and so does a change scattered over many places (a filter over a long list): one reset costs
// the views less than thousands of small moves. Matching the keys is linear in the rows.
// The view models document the roles of each list.

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>
#include <QVariantHash>
#include <QtQmlIntegration>

class RowModel : public QAbstractListModel
{
    Q_OBJECT
    // Known to QML as the type of the view models' list properties; made only in C++.
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // `roles` are the role names the rows carry; "key" is always one of them.
    explicit RowModel(const QByteArrayList &roles, QObject *parent = nullptr);

    void setRows(const QList<QVariantHash> &rows);
    const QList<QVariantHash> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    // The value of a role in the row with that key; invalid when there is no such row.
    Q_INVOKABLE QVariant value(const QString &key, const QString &role) const;
    Q_INVOKABLE QStringList keys() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    // Moves the rows to the new keys by removals and insertions, each run of neighbouring rows at
    // once; false, with nothing changed, when rows changed places, a key repeats or the change
    // falls into more runs than `maximumRuns`.
    bool followKeys(const QList<QVariantHash> &rows, const QStringList &newKeys);
    void indexKeys();

    // Beyond this many runs of removed or inserted rows a reset is cheaper for the views.
    static constexpr qsizetype maximumRuns = 16;

    QHash<int, QByteArray> m_roleNames;
    QList<QVariantHash> m_rows;
    // The rows' keys in order, and whether none repeats.
    QStringList m_keys;
    bool m_uniqueKeys = true;
    // Where each key's first row is.
    QHash<QString, qsizetype> m_rowOfKey;
};
