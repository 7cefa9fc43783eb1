// Notes and attachments of items: one item's change, the pruning of entries whose item is gone,
// and the image files still referenced.

#include "model/ItemID.h"
#include "model/StoredState.h"
#include "support/Text.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 keepOrphanSeconds = 30 * 24 * 3600;

} // namespace

void StoredState::updateExtras(
    const QString &itemKey, const QDateTime &now, const std::function<void(ItemExtras &)> &edit)
{
    ItemExtras entry = extras.value(itemKey, ItemExtras {});
    edit(entry);
    if (entry.note) {
        const QString trimmed = Text::trimmedWhitespaceAndNewlines(*entry.note);
        entry.note = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    }
    entry.updatedAt = now;
    if (entry.attachments.isEmpty() && !entry.note)
        extras.remove(itemKey);
    else
        extras.insert(itemKey, entry);
}

void StoredState::pruneExtras(const QDateTime &now)
{
    QSet<QString> inUse;
    for (const OpenTask &task : std::as_const(openTasks))
        inUse.insert(task.id);
    for (const PlanItem &item : std::as_const(plan.items))
        inUse.insert(ItemID::taskID(item.id));
    for (const PlanItem &event : std::as_const(fixedEvents))
        inUse.insert(ItemID::taskID(event.id));
    for (const Reminder &reminder : std::as_const(reminders))
        inUse.insert(u"reminder:"_s + reminder.id);

    // An entry whose item left survives 30 days after its last change, so a task that comes back
    // meanwhile finds its note and attachments again.
    for (auto it = extras.begin(); it != extras.end();) {
        if (inUse.contains(it.key()) || it->updatedAt.msecsTo(now) < keepOrphanSeconds * 1000)
            ++it;
        else
            it = extras.erase(it);
    }
}

QSet<QString> StoredState::imagePaths() const
{
    QSet<QString> paths;
    for (const ItemExtras &entry : extras) {
        for (const Attachment &attachment : entry.attachments) {
            if (attachment.kind == Attachment::Kind::Image)
                paths.insert(attachment.location);
        }
    }
    return paths;
}
