/*
 * Holds the draft of one reminder and turns it into labels, chips and maps for the view. Edits go
 * to `m_draft` or `m_linkDraft` and end in the shared `draftChanged`; an edit that changes nothing
 * mostly returns before it. Days and minutes are read and written through the state's calendar, so
 * without a state those getters give empty values or 0 and their setters do nothing. Image
 * attachments stand for copied files, so dropping one also deletes its copy. `save` and `cancel`
 * both end in `closeRequested`, whose list names the attachments to discard.
 */
#include "ReminderSheetModel.h"

#include "AttachmentActions.h"
#include "kit/MonthGrid.h"
#include "kit/TimeText.h"
#include "support/DatePattern.h"
#include "support/Uuid.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

ReminderSheetModel::ReminderSheetModel(QObject *parent)
    : QObject(parent)
{ }

void ReminderSheetModel::setState(AppState *state)
{
    if (m_state == state)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (state) {
        // A fresh draft starts from the state's clock, which includes a test's offset; the
        // chips follow that clock, so they move on at midnight while the sheet is open.
        const ReminderDraft fresh = ReminderDraft::startingAt(state->now(), state->calendar());
        // Only the due time is taken over, so a title, note or attachments set before the state
        // arrived survive.
        m_draft.due = fresh.due;
        connect(state, &AppState::nowChanged, this, &ReminderSheetModel::draftChanged);
    }
    Q_EMIT stateChanged();
    Q_EMIT draftChanged();
}

void ReminderSheetModel::setTexts(Texts *texts)
{
    if (m_texts == texts)
        return;
    if (m_texts)
        disconnect(m_texts, nullptr, this, nullptr);
    m_texts = texts;
    if (texts) {
        // A language change keeps the same `Texts` object, so both signals are repeated to have
        // labels, chips and summary read again.
        connect(texts, &Texts::languageChanged, this, &ReminderSheetModel::textsChanged);
        connect(texts, &Texts::languageChanged, this, &ReminderSheetModel::draftChanged);
    }
    Q_EMIT textsChanged();
    Q_EMIT draftChanged();
}

void ReminderSheetModel::setTitle(const QString &title)
{
    if (m_draft.title == title)
        return;
    m_draft.title = title;
    Q_EMIT draftChanged();
}

void ReminderSheetModel::setNote(const QString &note)
{
    if (m_draft.note == note)
        return;
    m_draft.note = note;
    Q_EMIT draftChanged();
}

int ReminderSheetModel::minuteOfDay() const
{
    // 0 stands for midnight as well as for a missing state or due time.
    return m_state && m_draft.due.isValid() ? m_state->calendar().minuteOfDay(m_draft.due) : 0;
}

void ReminderSheetModel::setMinuteOfDay(int minute)
{
    if (!m_state || minute == minuteOfDay())
        return;
    m_draft.setMinuteOfDay(minute, m_state->calendar());
    Q_EMIT draftChanged();
}

void ReminderSheetModel::setRepeatChoice(int choice)
{
    // The clamp keeps the cast within the enum: -1 becomes 0, and anything too large becomes
    // `EveryMonths`.
    const auto repeat = ReminderDraft::Repeat(std::clamp(choice, 0, int(ReminderDraft::Repeat::EveryMonths)));
    if (m_draft.repeat == repeat)
        return;
    m_draft.repeat = repeat;
    Q_EMIT draftChanged();
}

void ReminderSheetModel::setMonths(int months)
{
    // Clamped before the comparison, so a value beyond the limit signals nothing when the draft is
    // already at that limit.
    months = std::clamp(months, ReminderDraft::minMonths, ReminderDraft::maxMonths);
    if (m_draft.months == months)
        return;
    m_draft.months = months;
    Q_EMIT draftChanged();
}

QVariantList ReminderSheetModel::repeatChoices() const
{
    // A key's position is the value `setRepeatChoice` casts to `Repeat`, so this order must match
    // the enum's.
    static const std::array keys { u"reminder.repeat.never"_s, u"reminder.repeat.daily"_s, u"reminder.repeat.weekly"_s,
        u"reminder.repeat.monthly"_s, u"reminder.repeat.everyN"_s };
    QVariantList choices;
    for (int i = 0; i < int(keys.size()); ++i)
        choices.append(QVariantMap { { u"value"_s, i }, { u"text"_s, text(keys[size_t(i)]) } });
    return choices;
}

QVariantList ReminderSheetModel::attachments() const
{
    QVariantList list;
    for (const Attachment &attachment : m_draft.attachments)
        list.append(AttachmentActions::toMap(attachment));
    return list;
}

std::array<QDate, 4> ReminderSheetModel::quickDays() const
{
    if (!m_state)
        return {};
    return ReminderDraft::quickDays(m_state->now(), m_state->calendar());
}

QVariantList ReminderSheetModel::quickDates() const
{
    if (!m_state)
        return {};
    const std::array<QDate, 4> days = quickDays();
    // Compared by calendar day, not by instant. When the due day is none of the four, no chip is
    // selected.
    const QDate dueDay = m_state->calendar().date(m_draft.due);
    const QLocale locale = m_texts ? m_texts->locale() : QLocale();
    // Labels pair with `quickDays` by index, so both must keep the same order. Only the third is
    // written from its date, as short weekday, day and month.
    const std::array labels { text(u"detail.today"_s), text(u"action.tomorrow"_s),
        locale.toString(days[2], u"ddd "_s + DatePattern::numericDayMonth(locale)), text(u"reminder.inAWeek"_s) };
    QVariantList chips;
    for (size_t i = 0; i < days.size(); ++i)
        chips.append(QVariantMap { { u"label"_s, labels[i] }, { u"selected"_s, days[i] == dueDay } });
    return chips;
}

QString ReminderSheetModel::summary() const
{
    if (!m_state || !m_draft.due.isValid())
        return {};
    const QDate day = m_state->calendar().date(m_draft.due);
    const QLocale locale = m_texts ? m_texts->locale() : QLocale();
    return text(u"reminder.summary"_s,
        { locale.dayName(day.dayOfWeek(), QLocale::ShortFormat), TimeText::clock(minuteOfDay()) });
}

QString ReminderSheetModel::day() const
{
    if (!m_state || !m_draft.due.isValid())
        return {};
    return MonthGrid::iso(m_state->calendar().date(m_draft.due));
}

void ReminderSheetModel::setDay(const QString &day)
{
    // Text that does not parse gives an invalid date and leaves the draft alone, as does the day
    // already set.
    const QDate date = MonthGrid::parse(day);
    if (!m_state || !date.isValid() || date == m_state->calendar().date(m_draft.due))
        return;
    m_draft.moveToDay(date, m_state->calendar());
    Q_EMIT draftChanged();
}

void ReminderSheetModel::pickQuickDate(int index)
{
    if (!m_state || index < 0 || index >= 4)
        return;
    // The days are worked out again from the clock at the moment of the pick, so after midnight
    // index 0 means the new day.
    m_draft.moveToDay(quickDays()[size_t(index)], m_state->calendar());
    Q_EMIT draftChanged();
}

void ReminderSheetModel::add(const QVariantMap &attachment)
{
    const std::optional<Attachment> decoded = AttachmentActions::fromMap(attachment);
    if (!decoded)
        return;
    m_draft.attachments.append(*decoded);
    Q_EMIT draftChanged();
}

void ReminderSheetModel::addAll(const QVariantList &attachments)
{
    // Goes through `add`, so entries that cannot be decoded are skipped and each accepted one
    // signals separately.
    for (const QVariant &attachment : attachments)
        add(attachment.toMap());
}

void ReminderSheetModel::remove(const QString &id)
{
    QSet<QString> images;
    // Image locations are collected while the predicate runs, because `remove_if` leaves the
    // elements behind its result with unspecified contents. The attachments that stay keep their
    // order.
    const auto removed
        = std::remove_if(m_draft.attachments.begin(), m_draft.attachments.end(), [&](const Attachment &a) {
              if (a.id != id)
                  return false;
              if (a.kind == Attachment::Kind::Image)
                  images.insert(a.location);
              return true;
          });
    if (removed == m_draft.attachments.end())
        return;
    m_draft.attachments.erase(removed, m_draft.attachments.end());
    if (m_state && !images.isEmpty())
        m_state->attachmentFiles().remove(images);
    Q_EMIT draftChanged();
}

void ReminderSheetModel::setLinkDraft(const QString &text)
{
    if (m_linkDraft == text)
        return;
    m_linkDraft = text;
    Q_EMIT draftChanged();
}

void ReminderSheetModel::addLinkFrom(const QVariantList &read)
{
    // Whatever else the read brought is not kept: the pictures it copied go at once.
    std::optional<Attachment> link;
    QSet<QString> images;
    // The first link wins. A read of picture, link, link yields the first link, deletes the
    // picture's copy and ignores the second link.
    for (const QVariant &entry : read) {
        const std::optional<Attachment> attachment = AttachmentActions::fromMap(entry.toMap());
        if (!attachment)
            continue;
        if (attachment->kind == Attachment::Kind::Link && !link)
            link = attachment;
        else if (attachment->kind == Attachment::Kind::Image)
            images.insert(attachment->location);
    }
    if (m_state && !images.isEmpty())
        m_state->attachmentFiles().remove(images);
    // Without a link, the link draft becomes an empty string, which is not the same as unset:
    // `commitLink` returns at once for an unset draft but clears an empty one. With a link, the
    // link draft stays as it was.
    if (link)
        m_draft.attachments.append(*link);
    else
        m_linkDraft = QString();
    Q_EMIT draftChanged();
}

void ReminderSheetModel::commitLink()
{
    if (!m_linkDraft)
        return;
    const QDateTime now = m_state ? m_state->now() : QDateTime::currentDateTimeUtc();
    // Three outcomes: text accepted as a link is appended and the link draft unset; blank text
    // only unsets it; other text stays in place and nothing is signalled.
    if (const auto link = Attachment::link(*m_linkDraft, std::nullopt, now, Uuid::text(QUuid::createUuid()))) {
        m_draft.attachments.append(*link);
        m_linkDraft.reset();
    } else if (m_linkDraft->trimmed().isEmpty()) {
        m_linkDraft.reset();
    } else {
        return;
    }
    Q_EMIT draftChanged();
}

bool ReminderSheetModel::save()
{
    if (!m_state)
        return false;
    // A fresh id is made for each attempt. If the draft yields nothing to save or the state
    // declines the reminder, the draft is unchanged and no close is requested.
    const std::optional<ReminderDraft::Saved> saved = m_draft.saved(Uuid::text(QUuid::createUuid()));
    if (!saved || !m_state->addReminder(saved->reminder, saved->extras))
        return false;
    // The empty list discards nothing, so image copies the saved extras refer to are kept.
    Q_EMIT closeRequested({});
    return true;
}

void ReminderSheetModel::cancel()
{
    // Every attachment is handed over for discarding, since no saved reminder will refer to the
    // image copies. The draft itself is not cleared here.
    Q_EMIT closeRequested(attachments());
}

QString ReminderSheetModel::text(const QString &key, const QVariantList &arguments) const
{
    // Without texts the key itself is shown and the arguments are dropped.
    return m_texts ? m_texts->L(key, arguments) : key;
}

#include "moc_ReminderSheetModel.cpp"
