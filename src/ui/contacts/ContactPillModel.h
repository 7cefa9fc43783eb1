#pragma once

// The capsule on a block whose item carries an outreach list: the avatars of up to three
// contacts not yet sent and how many are open. A contact skipped in the pane still counts: the
// skip is the pane's own. The count follows the sent set at once.
//
// `avatars`: key, initials, colorIndex.

#include "ContactsViewModel.h"
#include "kit/RowModel.h"

class ContactPillModel : public ContactsViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(bool large READ large WRITE setLarge NOTIFY changed)
    Q_PROPERTY(int openCount READ openCount NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString accessibleText READ accessibleText NOTIFY changed)
    Q_PROPERTY(RowModel *avatars READ avatars CONSTANT)

public:
    explicit ContactPillModel(QObject *parent = nullptr);
    ~ContactPillModel() override;

    QString path() const;
    void setPath(const QString &path);
    bool large() const { return m_large; }
    void setLarge(bool large);

    int openCount() const { return m_open; }
    QString text() const { return m_text; }
    QString accessibleText() const { return m_accessible; }
    RowModel *avatars() const { return m_avatars; }

Q_SIGNALS:
    void pathChanged();
    void changed();

private:
    void update() override;

    bool m_large = true;
    int m_open = 0;
    QString m_text;
    QString m_accessible;
    RowModel *m_avatars;
};
