#pragma once

// The common ground of the outreach views' models: a hold on the list at a path, the sent set
// and the texts, all taken from the engine once the view is complete. A model recomputes in
// `update()` when the sent set or the language changes; a change of the list comes through
// the handle's `changed`.

#include "contacts/LinkedInProgress.h"
#include "kit/Texts.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQmlIntegration>

class ContactListHandle;

class ContactsViewModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(Texts *texts READ texts WRITE setTexts NOTIFY textsChanged)

public:
    explicit ContactsViewModel(QObject *parent = nullptr);
    ~ContactsViewModel() override;

    Texts *texts() const { return m_texts; }
    void setTexts(Texts *texts);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void textsChanged();

protected:
    virtual void update() { }

    bool complete() const { return m_complete; }
    ContactListHandle &handle() const { return *m_handle; }
    // None in a view made without the services.
    LinkedInProgress *progress() const { return m_progress; }
    bool isSent(const QString &id) const;
    // Texts of the table "UI"; the key itself without texts.
    QString L(const QString &key, const QVariantList &arguments = {}) const;

private:
    ContactListHandle *m_handle;
    QPointer<LinkedInProgress> m_progress;
    QPointer<Texts> m_texts;
    bool m_complete = false;
};
