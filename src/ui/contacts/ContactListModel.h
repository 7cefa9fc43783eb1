#pragma once

// The outreach pane: the list read from `path`, its header counts, the product chips and rows
// on the left, the current contact's detail and its actions on the right. The selection, the
// filter, the skipped contacts and the copied marker live as long as the model, so leaving the
// pane forgets them; only "sent" is stored (LinkedInProgress).
//
// `state`: "loading" (before the first read), "missing" (no path, or no file at it), "unreadable"
// (a file that cannot be used; `emptyText` says why), "empty" (no contacts) or "listed".
//
// Lists:
// - `chips`: key (empty for all, else the product), label, active.
// - `rows`: key, contactId, name, subtitle, initials, colorIndex, sent, skipped, product, highlighted.

#include "ContactsViewModel.h"
#include "contacts/LinkedInContact.h"
#include "kit/RowModel.h"

#include <QSet>

#include <optional>

class ContactListModel : public ContactsViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)

    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    Q_PROPERTY(QString sentText READ sentText NOTIFY changed)
    Q_PROPERTY(bool showChips READ showChips NOTIFY changed)
    Q_PROPERTY(RowModel *chips READ chips CONSTANT)
    Q_PROPERTY(RowModel *rows READ rows CONSTANT)

    // The current contact.
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY changed)
    Q_PROPERTY(QString currentId READ currentId NOTIFY changed)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString location READ location NOTIFY changed)
    Q_PROPERTY(QString product READ product NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    Q_PROPERTY(int colorIndex READ colorIndex NOTIFY changed)
    Q_PROPERTY(QStringList reasons READ reasons NOTIFY changed)
    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY changed)
    Q_PROPERTY(QString draftText READ draftText NOTIFY changed)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY changed)
    Q_PROPERTY(bool sent READ sent NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)

public:
    explicit ContactListModel(QObject *parent = nullptr);
    ~ContactListModel() override;

    QString path() const { return m_path; }
    void setPath(const QString &path);

    QString state() const { return m_view.state; }
    QString emptyTitle() const { return m_view.emptyTitle; }
    QString emptyText() const { return m_view.emptyText; }
    QString headerText() const { return m_view.header; }
    QString sentText() const { return m_view.sentText; }
    bool showChips() const { return m_view.showChips; }
    RowModel *chips() const { return m_chips; }
    RowModel *rows() const { return m_rows; }

    bool hasCurrent() const { return m_current >= 0; }
    QString currentId() const { return hasCurrent() ? current().id : QString(); }
    QString positionText() const { return m_view.position; }
    QString name() const { return hasCurrent() ? current().name : QString(); }
    QString subtitle() const { return hasCurrent() ? current().subtitle() : QString(); }
    QString location() const { return hasCurrent() ? current().location : QString(); }
    QString product() const { return hasCurrent() ? current().product : QString(); }
    QString initials() const { return hasCurrent() ? current().initials() : QString(); }
    int colorIndex() const { return hasCurrent() ? ContactAvatar::colorIndex(current().id) : 0; }
    QStringList reasons() const;
    bool hasDraft() const { return hasCurrent() && current().draft.has_value(); }
    QString draftText() const;
    // Only an address the browser can open counts: one without a host would give a button that
    // does nothing.
    bool hasProfile() const;
    bool sent() const { return hasCurrent() && isSent(current().id); }
    bool copied() const { return hasCurrent() && m_copiedID == current().id; }

    // A row's click.
    Q_INVOKABLE void select(const QString &id);
    // A chip's click: empty for all contacts, else a product.
    Q_INVOKABLE void chooseFilter(const QString &product);
    // The previous (-1) or next (+1) contact among those the filter shows, wrapping around.
    Q_INVOKABLE void step(int delta);
    // Hands the current contact's profile link to the browser; only http and https.
    Q_INVOKABLE void openProfile();
    // Puts the current contact's draft on the clipboard as plain text, and nothing else.
    Q_INVOKABLE void copyDraft();
    // Marks the current contact sent for good, then steps to the next.
    Q_INVOKABLE void markSent();
    // Skips the current contact while the pane is shown, then steps to the next.
    Q_INVOKABLE void skip();

Q_SIGNALS:
    void pathChanged();
    void changed();

private:
    struct View
    {
        QString state = QStringLiteral("loading");
        QString emptyTitle;
        QString emptyText;
        QString header;
        QString sentText;
        QString position;
        bool showChips = false;
    };

    // What a row shows that changes while the list stays: kept beside each cached row, so that
    // only rows whose marks moved are made anew.
    struct RowMarks
    {
        bool sent = false;
        bool skipped = false;
        bool highlighted = false;
        friend bool operator==(const RowMarks &, const RowMarks &) = default;
    };

    const LinkedInContact &current() const { return m_contacts[m_current]; }
    void loaded();
    void update() override;
    // Every contact's row, made once per read of the list: a filter switch on a long list then
    // hands the rows on instead of making thousands of them again.
    void makeRows();

    QString m_path;

    QList<LinkedInContact> m_contacts;
    QStringList m_products;
    QList<QVariantHash> m_rowCache;
    QList<RowMarks> m_rowMarks;
    std::optional<QString> m_selection;
    std::optional<QString> m_filter;
    QSet<QString> m_skipped;
    std::optional<QString> m_copiedID;
    qsizetype m_current = -1;
    View m_view;
    RowModel *m_chips;
    RowModel *m_rows;
};
