/*
 * Counts the contacts of a list that are not yet sent and makes the capsule's text and avatars
 * from them in a single pass. The path is kept in the list handle alone. A change of the list, the
 * sent set, the language or the size leads to `update`, which computes everything afresh.
 */
#include "ContactPillModel.h"

#include "contacts/ContactLists.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int shownAvatars = 3;

} // namespace

ContactPillModel::ContactPillModel(QObject *parent)
    : ContactsViewModel(parent)
    , m_avatars(new RowModel({ "initials", "colorIndex" }, this))
{
    connect(&handle(), &ContactListHandle::changed, this, &ContactPillModel::update);
}

ContactPillModel::~ContactPillModel() = default;

QString ContactPillModel::path() const
{
    return handle().path();
}

void ContactPillModel::setPath(const QString &path)
{
    if (handle().path() == path)
        return;
    handle().setPath(path);
    Q_EMIT pathChanged();
}

void ContactPillModel::setLarge(bool large)
{
    if (m_large == large)
        return;
    m_large = large;
    update();
}

void ContactPillModel::update()
{
    if (!complete())
        return;
    const std::shared_ptr<const ContactListRead> read = handle().list();
    int open = 0;
    QList<QVariantHash> avatars;
    QHash<QString, int> seen;
    if (read) {
        for (const LinkedInContact &contact : read->contacts) {
            // Sent contacts count neither as open nor as avatars: of five contacts with the first
            // one sent, four are open and the second to fourth give the avatars.
            if (isSent(contact.id))
                continue;
            ++open;
            if (avatars.size() < shownAvatars) {
                const int occurrence = seen[contact.id]++;
                avatars.append({ { u"key"_s, contact.id + u'#' + QString::number(occurrence) },
                    { u"initials"_s, contact.initials() },
                    { u"colorIndex"_s, ContactAvatar::colorIndex(contact.id) } });
            }
        }
    }
    m_open = open;
    // At zero, which includes a list not read yet, both sizes show a phrase without a number,
    // while the accessible text still gets the 0.
    if (open == 0)
        m_text = L(u"linkedin.open"_s);
    else
        m_text = m_large ? L(u"linkedin.contactsView"_s, { open }) : QString::number(open);
    m_accessible = L(u"linkedin.contacts"_s, { open });
    m_avatars->setRows(avatars);
    Q_EMIT changed();
}

#include "moc_ContactPillModel.cpp"
