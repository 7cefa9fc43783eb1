/*
 * Shows a contact list with its filter, selection and marks, and acts on the current contact. A
 * change from the list handle enters at `loaded`, which takes over the contacts, makes their rows
 * and settles the selection; `update` then derives the texts, chips, rows and current index and
 * emits `changed`. Clicks alter a field and end in `update`. `m_rowCache` and `m_rowMarks` match
 * `m_contacts` index by index, so `makeRows` must follow a new list before `update` runs.
 */
#include "ContactListModel.h"

#include "ContactsServices.h"
#include "contacts/ContactListPane.h"
#include "contacts/ContactLists.h"
#include "contacts/LinkedInProgress.h"
#include "kit/LinkOpener.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

// The path as the user knows it, with the home folder as "~".
QString shownPath(const QString &path)
{
    const QString home = QDir::homePath();
    // The slash in the prefix keeps sibling folders out: with the home /home/me,
    // /home/me/list.json becomes ~/list.json, while /home/meg/list.json stays whole.
    if (!home.isEmpty() && home != "/"_L1 && (path == home || path.startsWith(home + u'/')))
        return u'~' + path.sliced(home.size());
    return path;
}

QString problemKey(ContactListRead::Problem problem)
{
    switch (problem) {
    case ContactListRead::Problem::TooLarge:
        return u"li.unreadable.tooLarge"_s;
    case ContactListRead::Problem::NotUtf8:
        return u"li.unreadable.notUtf8"_s;
    // `None` shares the general text, so an unreadable list that states no problem still gets a
    // message.
    case ContactListRead::Problem::ReadFailed:
    case ContactListRead::Problem::None:
        break;
    }
    return u"li.unreadable.failed"_s;
}

} // namespace

ContactListModel::ContactListModel(QObject *parent)
    : ContactsViewModel(parent)
    , m_chips(new RowModel({ "label", "active" }, this))
    , m_rows(new RowModel(
          { "contactId", "name", "subtitle", "initials", "colorIndex", "sent", "skipped", "product", "highlighted" },
          this))
{
    // This goes to `loaded` and not straight to `update`, which would go on showing the contacts
    // of the old list.
    connect(&handle(), &ContactListHandle::changed, this, &ContactListModel::loaded);
}

ContactListModel::~ContactListModel() = default;

void ContactListModel::setPath(const QString &path)
{
    if (m_path == path)
        return;
    m_path = path;
    // A new list starts at its first unsent contact.
    m_selection.reset();
    // The handle is told last, so that a `changed` emitted during the call already meets the new
    // path and no old selection.
    handle().setPath(path);
    Q_EMIT pathChanged();
}

void ContactListModel::loaded()
{
    const std::shared_ptr<const ContactListRead> read = handle().list();
    m_contacts = read ? read->contacts : QList<LinkedInContact> {};
    m_current = -1; // an index into the old list means nothing in the new one
    m_products = ContactListPane::products(m_contacts);
    makeRows();
    // The selection survives a new read while its contact is still in the list; otherwise a first
    // one is picked with the help of the sent set.
    const QSet<QString> sent = progress() ? progress()->sent() : QSet<QString> {};
    const bool kept = m_selection
        && std::any_of(m_contacts.cbegin(), m_contacts.cend(),
            [this](const LinkedInContact &contact) { return contact.id == *m_selection; });
    if (!kept)
        m_selection = ContactListPane::initialSelection(m_contacts, sent);
    update();
}

void ContactListModel::update()
{
    // Calls before completion leave `m_view` at its defaults, with the state "loading".
    if (!complete())
        return;
    const std::shared_ptr<const ContactListRead> read = handle().list();
    const QSet<QString> sent = progress() ? progress()->sent() : QSet<QString> {};
    const int total = int(m_contacts.size());

    View view;
    if (m_path.isEmpty()) {
        // Neither today's plan nor a routine names a list: there is no path to speak of.
        view.state = u"missing"_s;
        view.emptyTitle = L(u"li.empty.noList"_s);
        view.emptyText = L(u"li.empty.noListSub"_s);
    } else if (!read) {
        // Without the shared lists no read can arrive, so the state is "missing" instead of
        // "loading" without end.
        view.state = ContactsServices::lists(this) ? u"loading"_s : u"missing"_s;
    } else if (read->outcome == ContactListRead::Outcome::Missing) {
        view.state = u"missing"_s;
        view.emptyTitle = L(u"li.empty.title"_s);
        view.emptyText = L(u"li.empty.sub"_s, { shownPath(m_path) });
    } else if (read->outcome == ContactListRead::Outcome::Unreadable) {
        view.state = u"unreadable"_s;
        view.emptyTitle = L(u"li.empty.unreadable"_s);
        view.emptyText = L(problemKey(read->problem), { shownPath(m_path) });
    } else if (m_contacts.isEmpty()) {
        view.state = u"empty"_s;
        view.emptyTitle = L(u"li.empty.noContacts"_s);
        view.emptyText = L(u"li.empty.noContactsSub"_s, { shownPath(m_path) });
    } else {
        view.state = u"listed"_s;
    }
    // Serves the case without shared lists, which set only the state above.
    if (view.state == u"missing"_s && view.emptyTitle.isEmpty()) {
        view.emptyTitle = L(u"li.empty.title"_s);
        view.emptyText = L(u"li.empty.sub"_s, { shownPath(m_path) });
    }

    const QStringList &products = m_products;
    view.showChips = products.size() >= 2;
    // A list read anew may lack the chosen product, or have too few products for chips: a filter
    // that no chip offers would leave the column empty with nothing lit to undo it.
    if (m_filter && !(view.showChips && products.contains(*m_filter)))
        m_filter.reset();
    // Must come after the filter is settled, since the filter takes part in the choice. The index
    // is negative when there is no current contact, and `current()` may not be used then.
    m_current = ContactListPane::current(m_contacts, m_selection, m_filter);
    view.header = total == 1 ? L(u"li.header.one"_s) : L(u"li.header"_s, { total });
    view.sentText = L(u"li.sentCount"_s, { ContactListPane::sentCount(m_contacts, sent), total });
    // The place is counted in the whole list, not among the filtered rows: index 4 of 20 contacts
    // gives 5 and 20, even if the filter leaves three rows.
    if (m_current >= 0) {
        // The first entry equal to the current one in every field, so a duplicate shows its own place.
        const qsizetype first = m_contacts.indexOf(current());
        view.position = L(u"li.position"_s, { int(first < 0 ? 1 : first + 1), total });
    }

    QList<QVariantHash> chips;
    if (view.showChips) {
        // The empty key is what `chooseFilter` reads as no filter.
        chips.append({ { u"key"_s, QString() }, { u"label"_s, L(u"li.filter.all"_s) }, { u"active"_s, !m_filter } });
        for (const QString &product : products)
            chips.append({ { u"key"_s, product }, { u"label"_s, product }, { u"active"_s, m_filter == product } });
    }
    m_chips->setRows(chips);

    QList<QVariantHash> rows;
    rows.reserve(m_filter ? 0 : m_contacts.size());
    for (qsizetype i = 0; i < m_contacts.size(); ++i) {
        const LinkedInContact &contact = m_contacts.at(i);
        // Marks go by identifier, so duplicates are sent, skipped and highlighted together. Rows
        // hidden by the filter are compared too, which keeps the cache and its marks in step.
        const RowMarks marks { sent.contains(contact.id), m_skipped.contains(contact.id), m_selection == contact.id };
        if (marks != m_rowMarks.at(i)) {
            QVariantHash &row = m_rowCache[i];
            row.insert(u"sent"_s, marks.sent);
            row.insert(u"skipped"_s, marks.skipped);
            row.insert(u"highlighted"_s, marks.highlighted);
            m_rowMarks[i] = marks;
        }
        if (!m_filter || contact.product == *m_filter)
            rows.append(m_rowCache.at(i));
    }
    m_rows->setRows(rows);

    // The texts are swapped in as a whole, so a reader gets the old set or the new one, not a mix.
    m_view = view;
    Q_EMIT changed();
}

void ContactListModel::makeRows()
{
    m_rowCache.clear();
    m_rowCache.reserve(m_contacts.size());
    QHash<QString, int> seen;
    // The count makes the row keys unique: an identifier a that occurs twice gives a#0 and a#1, as
    // a missing entry in `seen` starts at zero.
    for (const LinkedInContact &contact : std::as_const(m_contacts)) {
        // Duplicates share everything that goes by the identifier, but each is a row of its own.
        const int occurrence = seen[contact.id]++;
        m_rowCache.append({ { u"key"_s, contact.id + u'#' + QString::number(occurrence) },
            { u"contactId"_s, contact.id }, { u"name"_s, contact.name }, { u"subtitle"_s, contact.subtitle() },
            { u"initials"_s, contact.initials() }, { u"colorIndex"_s, ContactAvatar::colorIndex(contact.id) },
            { u"sent"_s, false }, { u"skipped"_s, false }, { u"product"_s, contact.product },
            { u"highlighted"_s, false } });
    }
    // The marks start as false, like the values just put in the rows, so the next `update` writes
    // only the rows that differ from that.
    m_rowMarks = QList<RowMarks>(m_contacts.size());
}

QStringList ContactListModel::reasons() const
{
    if (!hasCurrent())
        return {};
    // The main reason comes first, then the details in their own order; empty texts are dropped so
    // that no blank line shows.
    QStringList lines;
    if (!current().reason.isEmpty())
        lines.append(current().reason);
    for (const QString &detail : current().details) {
        if (!detail.isEmpty())
            lines.append(detail);
    }
    return lines;
}

QString ContactListModel::draftText() const
{
    // A draft that is present but empty is returned as it is, since `hasDraft` asks only whether
    // there is a value.
    return hasDraft() ? *current().draft : L(u"li.noDraft"_s);
}

void ContactListModel::select(const QString &id)
{
    if (m_selection == id)
        return;
    // The identifier is stored unchecked; which contact becomes current is left to
    // `ContactListPane::current` in `update`.
    m_selection = id;
    update();
}

void ContactListModel::chooseFilter(const QString &product)
{
    const std::optional<QString> filter = product.isEmpty() ? std::nullopt : std::optional(product);
    if (m_filter == filter)
        return;
    m_filter = filter;
    update();
}

void ContactListModel::step(int delta)
{
    m_selection = ContactListPane::step(m_contacts, m_selection, m_filter, delta);
    update();
}

bool ContactListModel::hasProfile() const
{
    // The order of the tests matters: the link may be read only once there is a contact that has
    // one. `openProfile` relies on this before it takes the link.
    return hasCurrent() && current().profileURL && LinkOpener::isWebLink(*current().profileURL);
}

void ContactListModel::openProfile()
{
    if (hasProfile())
        LinkOpener().open(*current().profileURL);
}

void ContactListModel::copyDraft()
{
    if (!hasDraft())
        return;
    QGuiApplication::clipboard()->setText(*current().draft);
    // The marker is an identifier, so `copied` turns false on another contact and true again on
    // the way back, until another draft is copied.
    m_copiedID = current().id;
    update();
}

void ContactListModel::markSent()
{
    if (!hasCurrent())
        return;
    // Marking comes before the step, which makes another contact current. Without the sent set
    // nothing is stored, but the pane still moves on.
    if (progress())
        progress()->markSent(current().id);
    step(+1);
}

void ContactListModel::skip()
{
    if (!hasCurrent())
        return;
    // Noted before the step for the same reason; the `update` inside `step` then puts the mark on
    // the row.
    m_skipped.insert(current().id);
    step(+1);
}

#include "moc_ContactListModel.cpp"
