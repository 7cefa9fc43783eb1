/*
 * Computes the outreach pane's lists, selection and counts by plain scans over the contacts,
 * keeping no state between calls. Contacts are matched by identifier, and list order decides
 * wherever several would do.
 */
#include "contacts/ContactListPane.h"

namespace ContactListPane {

QStringList products(const QList<LinkedInContact> &contacts)
{
    QStringList result;
    for (const LinkedInContact &contact : contacts) {
        if (!contact.product.isEmpty() && !result.contains(contact.product))
            result.append(contact.product);
    }
    return result;
}

QList<LinkedInContact> visible(const QList<LinkedInContact> &contacts, const std::optional<QString> &filter)
{
    if (!filter)
        return contacts;
    QList<LinkedInContact> result;
    for (const LinkedInContact &contact : contacts) {
        if (contact.product == *filter)
            result.append(contact);
    }
    return result;
}

std::optional<QString> initialSelection(const QList<LinkedInContact> &contacts, const QSet<QString> &sent)
{
    for (const LinkedInContact &contact : contacts) {
        if (!sent.contains(contact.id))
            return contact.id;
    }
    if (contacts.isEmpty())
        return std::nullopt;
    return contacts.constFirst().id;
}

qsizetype current(const QList<LinkedInContact> &contacts, const std::optional<QString> &selection,
    const std::optional<QString> &filter)
{
    // A selected identifier that is no longer in the list is treated like no selection and falls
    // through to the first visible contact.
    if (selection) {
        for (qsizetype i = 0; i < contacts.size(); ++i) {
            if (contacts[i].id == *selection)
                return i;
        }
    }
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        if (!filter || contacts[i].product == *filter)
            return i;
    }
    return -1;
}

int sentCount(const QList<LinkedInContact> &contacts, const QSet<QString> &sent)
{
    return int(std::count_if(contacts.cbegin(), contacts.cend(),
        [&sent](const LinkedInContact &contact) { return sent.contains(contact.id); }));
}

std::optional<QString> step(const QList<LinkedInContact> &contacts, const std::optional<QString> &selection,
    const std::optional<QString> &filter, int delta)
{
    const QList<LinkedInContact> candidates = visible(contacts, filter);
    if (candidates.isEmpty())
        return selection;
    const qsizetype count = candidates.size();
    // Without a selection, or with one the filter hides, stepping starts from index 0, so +1 leads
    // to the second candidate and not the first.
    qsizetype position = 0;
    if (selection) {
        const auto found = std::find_if(candidates.cbegin(), candidates.cend(),
            [&selection](const LinkedInContact &contact) { return contact.id == *selection; });
        if (found != candidates.cend())
            position = found - candidates.cbegin();
    }
    // The remainder of a negative number is negative in C++, hence the added count: with 3
    // candidates, stepping -1 from 0 gives -1, then 2, then 2; stepping +1 from 2 gives 0, then 3,
    // then 0.
    const qsizetype next = ((position + delta) % count + count) % count;
    return candidates[next].id;
}

} // namespace ContactListPane
