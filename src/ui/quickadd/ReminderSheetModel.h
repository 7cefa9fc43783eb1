#pragma once

// The reminder sheet's one view model: the draft of a new reminder (title, due moment, repeat,
// note, attachments), its quick-date chips and summary line, and saving it into the state.
// Cancel and save ask the sheet's owner to close through `closeRequested`, naming the
// attachments whose image copies are to be deleted: all of them on cancel, none once saved,
// since the saved reminder's extras then own them.

#include "kit/Texts.h"
#include "quickadd/ReminderDraft.h"
#include "state/AppState.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>

class ReminderSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(Texts *texts READ texts WRITE setTexts NOTIFY textsChanged)

    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY draftChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY draftChanged)
    Q_PROPERTY(QDateTime due READ due NOTIFY draftChanged)
    // The due day as an ISO day ("2026-03-02") for the date field; setting it keeps the time.
    Q_PROPERTY(QString day READ day WRITE setDay NOTIFY draftChanged)
    // The link row: shown while `linkOpen`, with the text typed so far.
    Q_PROPERTY(bool linkOpen READ linkOpen NOTIFY draftChanged)
    Q_PROPERTY(QString linkDraft READ linkDraft WRITE setLinkDraft NOTIFY draftChanged)
    // The due moment's clock time, minutes since midnight.
    Q_PROPERTY(int minuteOfDay READ minuteOfDay WRITE setMinuteOfDay NOTIFY draftChanged)
    // An index into `repeatChoices`: never, daily, weekly, monthly, every few months.
    Q_PROPERTY(int repeatChoice READ repeatChoice WRITE setRepeatChoice NOTIFY draftChanged)
    Q_PROPERTY(int months READ months WRITE setMonths NOTIFY draftChanged)
    // { value, text } per choice, for the picker.
    Q_PROPERTY(QVariantList repeatChoices READ repeatChoices NOTIFY textsChanged)
    // The attachments as maps of their stored form, in the order they came.
    Q_PROPERTY(QVariantList attachments READ attachments NOTIFY draftChanged)
    // { label, selected } per quick-date chip.
    Q_PROPERTY(QVariantList quickDates READ quickDates NOTIFY draftChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY draftChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY draftChanged)

public:
    explicit ReminderSheetModel(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    Texts *texts() const { return m_texts; }
    void setTexts(Texts *texts);

    const ReminderDraft &draft() const { return m_draft; }
    QString title() const { return m_draft.title; }
    void setTitle(const QString &title);
    QString note() const { return m_draft.note; }
    void setNote(const QString &note);
    QDateTime due() const { return m_draft.due; }
    int minuteOfDay() const;
    void setMinuteOfDay(int minute);
    QString day() const;
    void setDay(const QString &day);
    int repeatChoice() const { return int(m_draft.repeat); }
    void setRepeatChoice(int choice);
    int months() const { return m_draft.months; }
    void setMonths(int months);
    QVariantList repeatChoices() const;
    QVariantList attachments() const;
    QVariantList quickDates() const;
    QString summary() const;
    bool canSave() const { return m_draft.canSave(); }

    // The chip's day at the draft's clock time.
    Q_INVOKABLE void pickQuickDate(int index);
    // Appends an attachment (a map of its stored form); maps that are no attachment are passed over.
    Q_INVOKABLE void add(const QVariantMap &attachment);
    Q_INVOKABLE void addAll(const QVariantList &attachments);
    // Takes the attachment off the list; an image's copy is deleted at once.
    Q_INVOKABLE void remove(const QString &id);
    bool linkOpen() const { return m_linkDraft.has_value(); }
    QString linkDraft() const { return m_linkDraft.value_or(QString()); }
    void setLinkDraft(const QString &text);
    // The link button, after the clipboard was read into `read`: its first link joins the
    // attachments; without one, the pictures the read copied are deleted and an empty link row
    // opens.
    Q_INVOKABLE void addLinkFrom(const QVariantList &read);
    // The link row's text as a link attachment: added, and the row closes; an empty row just
    // closes; other text that is no web address stays in the open row.
    Q_INVOKABLE void commitLink();
    // Hands the reminder and its extras to the state, then asks to close; false for a blank
    // title or when the state refuses it.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void stateChanged();
    void textsChanged();
    void draftChanged();
    void closeRequested(const QVariantList &discarding);

private:
    QString text(const QString &key, const QVariantList &arguments = {}) const;
    std::array<QDate, 4> quickDays() const;

    QPointer<AppState> m_state;
    QPointer<Texts> m_texts;
    ReminderDraft m_draft;
    std::optional<QString> m_linkDraft;
};
