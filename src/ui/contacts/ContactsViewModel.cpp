/*
 * Gathers what the outreach models share and calls `update` when the texts or the sent set change.
 * Texts can be set at any time, but the services are looked up on completion.
 */
#include "ContactsViewModel.h"

#include "ContactsServices.h"
#include "contacts/ContactLists.h"
#include "contacts/LinkedInProgress.h"
#include "kit/Texts.h"

ContactsViewModel::ContactsViewModel(QObject *parent)
    : QObject(parent)
    , m_handle(new ContactListHandle(this))
{ }

ContactsViewModel::~ContactsViewModel() = default;

void ContactsViewModel::setTexts(Texts *texts)
{
    if (m_texts == texts)
        return;
    // Otherwise the old texts would go on calling `update` when their language changes.
    if (m_texts)
        disconnect(m_texts, nullptr, this, nullptr);
    m_texts = texts;
    if (m_texts)
        connect(m_texts, &Texts::languageChanged, this, [this] { update(); });
    Q_EMIT textsChanged();
    update();
}

void ContactsViewModel::componentComplete()
{
    m_complete = true;
    m_progress = ContactsServices::progress(this);
    if (m_progress)
        connect(m_progress, &LinkedInProgress::sentChanged, this, [this] { update(); });
    // Comes last, so that a `changed` emitted during the call finds the model complete and the
    // sent set in place.
    m_handle->setLists(ContactsServices::lists(this));
}

bool ContactsViewModel::isSent(const QString &id) const
{
    return m_progress && m_progress->isSent(id);
}

QString ContactsViewModel::L(const QString &key, const QVariantList &arguments) const
{
    return m_texts ? m_texts->L(key, arguments) : key;
}

#include "moc_ContactsViewModel.cpp"
