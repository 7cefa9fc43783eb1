#pragma once

// The view model of the detail card: everything the card shows for one timeline item (kind and
// state caption, tint, chips, the purpose question or goal, attachments and note, which actions
// it offers) and the state operations behind its buttons. Recomputed once per change of the
// state; the card's texts follow the state's clock.

#include "kit/DaySurfaceModel.h"
#include "model/Goal.h"
#include "model/PlanItem.h"
#include "planner/ItemTimeState.h"

#include <QVariantList>

#include <optional>

class DetailCardViewModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString itemID READ itemID WRITE setItemID NOTIFY itemIDChanged)

    // Whether the item is in today's timeline; the card shows nothing otherwise.
    Q_PROPERTY(bool found READ found NOTIFY cardChanged)
    Q_PROPERTY(QString title READ title NOTIFY cardChanged)
    // "overdue", "nowLine" or a category's raw value.
    Q_PROPERTY(QString tone READ tone NOTIFY cardChanged)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY cardChanged)
    Q_PROPERTY(bool done READ done NOTIFY cardChanged)
    // The done button's accessible name.
    Q_PROPERTY(QString doneLabel READ doneLabel NOTIFY cardChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY cardChanged)
    // Open and movable: the time chip opens the editor and shows the pencil.
    Q_PROPERTY(bool timeEditable READ timeEditable NOTIFY cardChanged)
    Q_PROPERTY(QString secondSymbol READ secondSymbol NOTIFY cardChanged)
    Q_PROPERTY(QString secondText READ secondText NOTIFY cardChanged)

    // The time editor's range: "today" (clock only), "any" (any day) or "fromToday".
    Q_PROPERTY(QString editorRange READ editorRange NOTIFY cardChanged)
    // The item's start as days from today and minute of its day, where the editor begins.
    Q_PROPERTY(int startDay READ startDay NOTIFY cardChanged)
    Q_PROPERTY(int startMinute READ startMinute NOTIFY cardChanged)

    Q_PROPERTY(bool askPurpose READ askPurpose NOTIFY cardChanged)
    // Whether the card shows the goal the item counts for (never with the purpose question).
    Q_PROPERTY(bool hasGoal READ hasGoal NOTIFY cardChanged)
    // That goal as a map: id, title, category, why, payoff, percent, steps, due, paidIn; every key
    // is there, with empty values without a goal.
    Q_PROPERTY(QVariantMap goal READ goal NOTIFY cardChanged)
    // The state's goals for the purpose question: maps with id, title and category.
    Q_PROPERTY(QVariantList goals READ goals NOTIFY cardChanged)

    // Attachments as maps of their stored keys, in stored order.
    Q_PROPERTY(QVariantList attachments READ attachments NOTIFY cardChanged)
    // The stored note; empty when there is none.
    Q_PROPERTY(QString storedNote READ storedNote NOTIFY cardChanged)

    // "join", "list" or empty.
    Q_PROPERTY(QString topButton READ topButton NOTIFY cardChanged)
    Q_PROPERTY(QString joinLink READ joinLink NOTIFY cardChanged)
    Q_PROPERTY(bool showUndo READ showUndo NOTIFY cardChanged)
    Q_PROPERTY(bool showDone READ showDone NOTIFY cardChanged)
    // The done button is the card's main (solid) button when there is no top button.
    Q_PROPERTY(bool doneSolid READ doneSolid NOTIFY cardChanged)
    Q_PROPERTY(bool showTomorrow READ showTomorrow NOTIFY cardChanged)
    Q_PROPERTY(bool showStartNow READ showStartNow NOTIFY cardChanged)

public:
    explicit DetailCardViewModel(QObject *parent = nullptr);

    QString itemID() const { return m_itemID; }
    void setItemID(const QString &id);

    bool found() const { return m_card.found; }
    QString title() const { return m_card.item.title; }
    QString tone() const { return m_card.tone; }
    QString eyebrow() const { return m_card.eyebrow; }
    bool done() const { return m_card.done; }
    QString doneLabel() const { return m_card.doneLabel; }
    QString timeText() const { return m_card.timeText; }
    bool timeEditable() const { return m_card.timeEditable; }
    QString secondSymbol() const { return m_card.secondSymbol; }
    QString secondText() const { return m_card.secondText; }
    QString editorRange() const { return m_card.editorRange; }
    int startDay() const { return m_card.startDay; }
    int startMinute() const { return m_card.startMinute; }
    bool askPurpose() const { return m_card.askPurpose; }
    bool hasGoal() const { return m_card.hasGoal; }
    QVariantMap goal() const { return m_card.goal; }
    QVariantList goals() const { return m_card.goals; }
    QVariantList attachments() const { return m_card.attachments; }
    QString storedNote() const { return m_card.storedNote; }
    QString topButton() const { return m_card.topButton; }
    QString joinLink() const { return m_card.joinLink; }
    bool showUndo() const { return m_card.showUndo; }
    bool showDone() const { return m_card.showDone; }
    bool doneSolid() const { return m_card.doneSolid; }
    bool showTomorrow() const { return m_card.showTomorrow; }
    bool showStartNow() const { return m_card.showStartNow; }

    // "in 5 min" below an hour (never 0), else "in 1:30".
    QString startsIn(double seconds) const;

    Q_INVOKABLE void toggleDone();
    Q_INVOKABLE void complete();
    Q_INVOKABLE void postpone();
    // At the item's length in whole minutes, at least 15.
    Q_INVOKABLE void startNow();
    // Moves the item to a clock time of the day `day` days from today, in the state's zone.
    Q_INVOKABLE void rescheduleAt(int day, int minute);
    // "Today", else the weekday and date of the day `day` days from today.
    Q_INVOKABLE QString dayText(int day) const;
    // Stores the note when its trimmed text differs from the stored one; blanks alone never write.
    Q_INVOKABLE void saveNote(const QString &note);
    Q_INVOKABLE void removeAttachment(const QString &attachmentID);
    // The purpose answers: a category's raw value, a goal's identifier, or none.
    Q_INVOKABLE void chooseCategory(const QString &category);
    Q_INVOKABLE void chooseGoal(const QString &goalID);
    Q_INVOKABLE void skipPurpose();

Q_SIGNALS:
    void itemIDChanged();
    void cardChanged();

protected:
    void recompute() override;

private:
    struct Card
    {
        bool found = false;
        PlanItem item;
        QString tone;
        QString eyebrow;
        bool done = false;
        QString doneLabel;
        QString timeText;
        bool timeEditable = false;
        QString secondSymbol;
        QString secondText;
        QString editorRange;
        int startDay = 0;
        int startMinute = 0;
        bool askPurpose = false;
        bool hasGoal = false;
        QVariantMap goal;
        QVariantList goals;
        QVariantList attachments;
        QString storedNote;
        QString topButton;
        QString joinLink;
        bool showUndo = false;
        bool showDone = false;
        bool doneSolid = false;
        bool showTomorrow = false;
        bool showStartNow = false;
        friend bool operator==(const Card &, const Card &) = default;
    };

    QString extrasKey() const;
    QVariantMap goalMap(const std::optional<Goal> &goal, bool paidIn) const;
    void secondChip(Card &card) const;
    void actions(Card &card, ItemTimeState phase) const;

    QString m_itemID;
    Card m_card;
};
