#pragma once

// The routines tab: one row per stored routine with its repeat, duration and window texts, the
// add field, the rows' switches, and which routine's editor is open. Every change assigns the
// whole list to the state and replans, so the day plan follows at once.
//
// Roles of `rows`: key (the routine's identifier), title, category (raw value), frequency,
// duration, windowText (texts), active (the switch).

#include "kit/DaySurfaceModel.h"
#include "kit/RowModel.h"

#include <QtQmlIntegration>

class RoutinesPaneModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RowModel *rows READ rows CONSTANT)
    Q_PROPERTY(int activeCount READ activeCount NOTIFY rowsChanged)
    // The identifier of the routine whose editor is open; empty when none is. One naming no stored
    // routine shows no editor.
    Q_PROPERTY(QString editing READ editing WRITE setEditing NOTIFY editingChanged)
    Q_PROPERTY(QString newTitle READ newTitle WRITE setNewTitle NOTIFY newTitleChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY newTitleChanged)

public:
    explicit RoutinesPaneModel(QObject *parent = nullptr);

    RowModel *rows() const { return m_rows; }
    int activeCount() const { return m_activeCount; }
    QString editing() const { return m_editing; }
    void setEditing(const QString &id);
    QString newTitle() const { return m_newTitle; }
    void setNewTitle(const QString &title);
    bool canAdd() const;

    // A new routine from the typed title (every day, 09:00 to 17:00, 30 minutes, focus) at the
    // end of the list, with its editor open. A blank title adds nothing.
    Q_INVOKABLE void add();
    // The row's switch: only `enabled` changes; an open editor stays open.
    Q_INVOKABLE void setEnabled(const QString &id, bool enabled);
    // A tap on a row opens its editor, or closes it when it is the open one.
    Q_INVOKABLE void toggleEditor(const QString &id);

Q_SIGNALS:
    void rowsChanged();
    void editingChanged();
    void newTitleChanged();

protected:
    void recompute() override;

private:
    RowModel *m_rows;
    int m_activeCount = 0;
    QString m_editing;
    QString m_newTitle;
};
