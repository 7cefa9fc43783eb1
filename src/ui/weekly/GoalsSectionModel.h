#pragma once

// The goals section: one tile per stored goal with its percent, deadline text and step total,
// and which goal's editor is open. A new goal exists only as the open editor's draft until it is
// saved; the editor (`GoalEditorModel`) does the storing.
//
// Roles of `tiles`: key (the goal's identifier), title, category (raw value), why, percent, due,
// steps (banked plus today's), payoff, hasPayoff.

#include "kit/DaySurfaceModel.h"
#include "kit/RowModel.h"

#include <QtQmlIntegration>

class GoalsSectionModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RowModel *tiles READ tiles CONSTANT)
    // The identifier of the goal whose editor is open; empty when none is.
    Q_PROPERTY(QString editingID READ editingID NOTIFY editingChanged)
    // Whether that goal is a new one, not yet stored.
    Q_PROPERTY(bool editingNew READ editingNew NOTIFY editingChanged)

public:
    explicit GoalsSectionModel(QObject *parent = nullptr);

    RowModel *tiles() const { return m_tiles; }
    QString editingID() const { return m_editingID; }
    bool editingNew() const { return m_editingNew; }

    // Opens the editor on a new goal, dropping any other draft.
    Q_INVOKABLE void addGoal();
    // A click on a tile: opens its goal's editor, or closes it when it is the open one.
    Q_INVOKABLE void toggle(const QString &id);
    // Opens the editor of a stored goal; nothing opens for an identifier no goal has.
    Q_INVOKABLE void open(const QString &id);
    Q_INVOKABLE void close();

Q_SIGNALS:
    void editingChanged();

protected:
    void recompute() override;

private:
    void setEditing(const QString &id, bool isNew);

    RowModel *m_tiles;
    QString m_editingID;
    bool m_editingNew = false;
};
