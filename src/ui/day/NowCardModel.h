#pragma once

// The view model of the now card: which card the moment calls for (a running item, a pause, the
// next item, the evening or a finished day) and everything it shows, with the day's jokers while
// the end-of-work lock is active. The lock comes from the transition engine, which sets
// `lockActive`, `jokersRemaining` and `jokersTotal`.

#include "kit/DaySurfaceModel.h"

#include <QUrl>

class NowCardModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    // "aside" in the day window, "sidebar" in the wide sidebar.
    Q_PROPERTY(QString size READ size WRITE setSize NOTIFY inputChanged)
    Q_PROPERTY(bool lockActive READ lockActive WRITE setLockActive NOTIFY inputChanged)
    Q_PROPERTY(int jokersRemaining READ jokersRemaining WRITE setJokersRemaining NOTIFY inputChanged)
    Q_PROPERTY(int jokersTotal READ jokersTotal WRITE setJokersTotal NOTIFY inputChanged)

    // "running", "shortBreak", "upcoming", "evening" or "dayDone".
    Q_PROPERTY(QString kind READ kind NOTIFY cardChanged)
    // A card that shows no item of its own (pause, evening, day done).
    Q_PROPERTY(bool plain READ plain NOTIFY cardChanged)
    // The card's colour: a category's raw value, or "accent" or "ok".
    Q_PROPERTY(QString tone READ tone NOTIFY cardChanged)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY cardChanged)
    // The eyebrow in two parts: the words that may be cut and the item's time range, which never
    // is; the span is empty on cards without an item.
    Q_PROPERTY(QString eyebrowLead READ eyebrowLead NOTIFY cardChanged)
    Q_PROPERTY(QString eyebrowSpan READ eyebrowSpan NOTIFY cardChanged)
    Q_PROPERTY(QString title READ title NOTIFY cardChanged)
    Q_PROPERTY(QString sub READ sub NOTIFY cardChanged)
    Q_PROPERTY(QString nextLine READ nextLine NOTIFY cardChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY cardChanged)
    Q_PROPERTY(double progress READ progress NOTIFY countdownChanged)
    Q_PROPERTY(QString ringValue READ ringValue NOTIFY countdownChanged)
    Q_PROPERTY(QString ringUnit READ ringUnit NOTIFY countdownChanged)
    Q_PROPERTY(QString itemId READ itemId NOTIFY cardChanged)
    // The meeting link while the item can be joined; empty otherwise.
    Q_PROPERTY(QString joinLink READ joinLink NOTIFY cardChanged)
    // The join link's host, the join button's help text.
    Q_PROPERTY(QString joinHost READ joinHost NOTIFY cardChanged)
    Q_PROPERTY(bool canTomorrow READ canTomorrow NOTIFY cardChanged)
    Q_PROPERTY(bool showJokers READ showJokers NOTIFY cardChanged)
    Q_PROPERTY(QString jokersText READ jokersText NOTIFY cardChanged)
    Q_PROPERTY(QString jokerButtonText READ jokerButtonText NOTIFY cardChanged)

public:
    explicit NowCardModel(QObject *parent = nullptr);

    QString size() const { return m_size; }
    void setSize(const QString &size);
    bool lockActive() const { return m_lockActive; }
    void setLockActive(bool active);
    int jokersRemaining() const { return m_jokersRemaining; }
    void setJokersRemaining(int remaining);
    int jokersTotal() const { return m_jokersTotal; }
    void setJokersTotal(int total);

    QString kind() const { return m_card.kind; }
    bool plain() const { return m_card.plain; }
    QString tone() const { return m_card.tone; }
    QString eyebrow() const { return m_card.eyebrow; }
    QString eyebrowLead() const;
    QString eyebrowSpan() const;
    QString title() const { return m_card.title; }
    QString sub() const { return m_card.sub; }
    QString nextLine() const { return m_card.nextLine; }
    QString symbol() const { return m_card.symbol; }
    double progress() const { return m_countdown.progress; }
    QString ringValue() const { return m_countdown.ringValue; }
    QString ringUnit() const { return m_countdown.ringUnit; }
    QString itemId() const { return m_card.itemId; }
    QString joinLink() const { return m_card.joinLink; }
    QString joinHost() const { return QUrl(m_card.joinLink).host(); }
    bool canTomorrow() const { return m_card.canTomorrow; }
    bool showJokers() const { return m_card.showJokers; }
    QString jokersText() const { return m_card.jokersText; }
    QString jokerButtonText() const { return m_card.jokerButtonText; }

    Q_INVOKABLE void done();
    Q_INVOKABLE void tomorrow();
    // Asks the transition engine to show the end-of-work screen again, where the jokers are used.
    Q_INVOKABLE void reopenFeierabend();

Q_SIGNALS:
    void inputChanged();
    void cardChanged();
    // The ring and its number, which move with the clock.
    void countdownChanged();
    void feierabendRequested();

protected:
    void recompute() override;

private:
    struct Countdown
    {
        double progress = 0;
        QString ringValue;
        QString ringUnit;
        friend bool operator==(const Countdown &, const Countdown &) = default;
    };
    struct Card
    {
        QString kind;
        bool plain = true;
        QString tone;
        QString eyebrow;
        QString eyebrowSpan;
        QString title;
        QString sub;
        QString nextLine;
        QString symbol;
        QString itemId;
        QString joinLink;
        bool canTomorrow = false;
        bool showJokers = false;
        QString jokersText;
        QString jokerButtonText;
        friend bool operator==(const Card &, const Card &) = default;
    };

    QString span(const PlanItem &item) const;
    bool spanEnds() const;
    QString joinable(const PlanItem &item) const;

    QString m_size = QStringLiteral("aside");
    bool m_lockActive = false;
    int m_jokersRemaining = 0;
    int m_jokersTotal = 0;
    Card m_card;
    Countdown m_countdown;
};
