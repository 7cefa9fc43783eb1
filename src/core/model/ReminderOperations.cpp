// The user's reminders: adding, completing with a follow-up for a repeating one, undoing,
// putting off to tomorrow, and forgetting old done ones.

#include "model/StoredState.h"
#include "support/Json.h"

using namespace Qt::StringLiterals;

namespace {

const QString reminderPrefix = u"reminder:"_s;
constexpr qint64 keepDoneSeconds = 30 * 24 * 3600;

QString itemKeyOf(const QString &reminderID)
{
    return reminderPrefix + reminderID;
}

// The position of the reminder an item key names, or -1.
qsizetype reminderIndex(const QList<Reminder> &reminders, const QString &itemKey)
{
    if (!itemKey.startsWith(reminderPrefix))
        return -1;
    const QStringView id = QStringView(itemKey).sliced(reminderPrefix.size());
    for (qsizetype i = 0; i < reminders.size(); ++i) {
        if (reminders.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace

bool StoredState::addReminder(const Reminder &reminder, const std::optional<ItemExtras> &newExtras)
{
    if (!Json::isStorableInstant(reminder.due) || (reminder.doneAt && !Json::isStorableInstant(*reminder.doneAt)))
        return false;
    reminders.append(reminder);
    if (newExtras && !newExtras->isEmpty())
        extras.insert(itemKeyOf(reminder.id), *newExtras);
    return true;
}

bool StoredState::completeReminder(
    const QString &itemKey, const QDateTime &now, const Calendar &calendar, const QString &followUpID)
{
    const qsizetype index = reminderIndex(reminders, itemKey);
    if (index < 0 || reminders.at(index).doneAt)
        return false;
    Reminder &done = reminders[index];
    done.doneAt = now;

    // Counted from the moment of completion, so missed occurrences are skipped.
    const std::optional<QDateTime> next = done.next(now, calendar);
    if (!next)
        return true;
    Reminder followUp = done;
    followUp.id = followUpID;
    followUp.due = *next;
    followUp.doneAt.reset();
    followUp.followUpID.reset();
    done.followUpID = followUpID;

    // Both entries then hold the same attachment records, and so refer to the same image files.
    if (const auto entry = extras.constFind(itemKeyOf(done.id)); entry != extras.constEnd())
        extras.insert(itemKeyOf(followUpID), *entry);
    reminders.append(followUp);
    return true;
}

bool StoredState::toggleReminder(
    const QString &itemKey, const QDateTime &now, const Calendar &calendar, const QString &followUpID)
{
    const qsizetype index = reminderIndex(reminders, itemKey);
    if (index < 0)
        return false;
    if (!reminders.at(index).doneAt)
        return completeReminder(itemKey, now, calendar, followUpID);

    reminders[index].doneAt.reset();
    // The follow-up made at the completion goes with the undo, unless it was done itself meanwhile.
    if (const std::optional<QString> made = reminders.at(index).followUpID) {
        for (qsizetype i = 0; i < reminders.size(); ++i) {
            if (reminders.at(i).id == *made && !reminders.at(i).doneAt) {
                extras.remove(itemKeyOf(*made));
                reminders.removeAt(i);
                break;
            }
        }
    }
    if (const qsizetype again = reminderIndex(reminders, itemKey); again >= 0)
        reminders[again].followUpID.reset();
    return true;
}

bool StoredState::postponeReminder(const QString &itemKey, const QDateTime &now, const Calendar &calendar)
{
    const qsizetype index = reminderIndex(reminders, itemKey);
    if (index < 0 || reminders.at(index).doneAt)
        return false;
    const QDate tomorrow = calendar.date(now).addDays(1);
    if (!tomorrow.isValid())
        return false;
    // Tomorrow at the reminder's own clock time, whatever day it was due.
    QDateTime due = calendar.instant(tomorrow, calendar.minuteOfDay(reminders.at(index).due));
    if (!due.isValid())
        due = calendar.startOfDay(tomorrow);
    if (!Json::isStorableInstant(due))
        return false;
    reminders[index].due = due;
    return true;
}

void StoredState::pruneReminders(const QDateTime &now)
{
    QSet<QString> old;
    for (const Reminder &reminder : std::as_const(reminders)) {
        if (reminder.doneAt && reminder.doneAt->msecsTo(now) > keepDoneSeconds * 1000)
            old.insert(itemKeyOf(reminder.id));
    }
    if (old.isEmpty())
        return;
    reminders.removeIf([&](const Reminder &r) { return old.contains(itemKeyOf(r.id)); });
    for (const QString &key : std::as_const(old))
        extras.remove(key);
}
