#pragma once

// The pure rules of the outreach pane: which contact is current, what a product filter shows,
// where stepping goes and what the header counts. The pane's own state (selection, filter)
// comes in as arguments; the sent set is the user's marks.

#include "contacts/LinkedInContact.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

namespace ContactListPane {

// The distinct non-empty products in the order of their first appearance.
QStringList products(const QList<LinkedInContact> &contacts);
// The contacts a filter shows: all without one, else those of exactly that product.
QList<LinkedInContact> visible(const QList<LinkedInContact> &contacts, const std::optional<QString> &filter);
// The first unsent contact's identifier after loading; the first contact's when all are sent.
std::optional<QString> initialSelection(const QList<LinkedInContact> &contacts, const QSet<QString> &sent);
// The index in `contacts` of the current contact: the selected one (whatever the filter), else
// the first visible one; -1 for none.
qsizetype current(const QList<LinkedInContact> &contacts, const std::optional<QString> &selection,
    const std::optional<QString> &filter);
// How many entries are sent; a duplicate counts once per entry.
int sentCount(const QList<LinkedInContact> &contacts, const QSet<QString> &sent);
// The selection after stepping by `delta` (-1 or +1) among the visible contacts, wrapping at
// both ends; a selection the filter hides counts as the first. Unchanged without candidates.
std::optional<QString> step(const QList<LinkedInContact> &contacts, const std::optional<QString> &selection,
    const std::optional<QString> &filter, int delta);

} // namespace ContactListPane
