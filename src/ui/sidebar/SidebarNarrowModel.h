#pragma once

// The view model of the narrow sidebar: the time and the short date, the one card of the moment
// (check-in, running block, coming block, evening, done), the overdue count and the next block.
// The view hands in whether the end-of-work lock holds, as the day window's now card does.

#include "kit/DaySurfaceModel.h"

class SidebarNarrowModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool lockActive READ lockActive WRITE setLockActive NOTIFY inputChanged)
    // What moves with the clock has signals of its own, so that a tick of the clock
    // re-evaluates only the bindings that show the time.
    Q_PROPERTY(QString time READ time NOTIFY clockChanged)
    Q_PROPERTY(QString date READ date NOTIFY clockChanged)
    // "checkIn", "running", "upcoming", "evening" or "dayDone".
    Q_PROPERTY(QString card READ card NOTIFY viewChanged)
    Q_PROPERTY(QString itemId READ itemId NOTIFY viewChanged)
    Q_PROPERTY(QString title READ title NOTIFY viewChanged)
    Q_PROPERTY(QString category READ category NOTIFY viewChanged)
    Q_PROPERTY(double progress READ progress NOTIFY countdownChanged)
    Q_PROPERTY(QString centre READ centre NOTIFY countdownChanged)
    Q_PROPERTY(bool smallCentre READ smallCentre NOTIFY countdownChanged)
    // On the "dayDone" card: whether the day had blocks and none is left open.
    Q_PROPERTY(bool allDone READ allDone NOTIFY viewChanged)
    Q_PROPERTY(bool jokers READ jokers NOTIFY viewChanged)
    Q_PROPERTY(int overdue READ overdue NOTIFY viewChanged)
    Q_PROPERTY(QString nextStart READ nextStart NOTIFY viewChanged)
    Q_PROPERTY(QString nextCategory READ nextCategory NOTIFY viewChanged)
    // The day bar's items (see SegmentBar) and its end-of-work marker: a date on a workday,
    // else undefined.
    Q_PROPERTY(QVariantList segments READ segments NOTIFY viewChanged)
    Q_PROPERTY(QVariant endMarker READ endMarker NOTIFY viewChanged)
    Q_PROPERTY(QDateTime now READ nowTime NOTIFY clockChanged)

public:
    explicit SidebarNarrowModel(QObject *parent = nullptr);

    bool lockActive() const { return m_lockActive; }
    void setLockActive(bool active);
    QString time() const { return m_clock.time; }
    QString date() const { return m_clock.date; }
    QString card() const { return m_view.card; }
    QString itemId() const { return m_view.itemId; }
    QString title() const { return m_view.title; }
    QString category() const { return m_view.category; }
    double progress() const { return m_countdown.progress; }
    QString centre() const { return m_countdown.centre; }
    bool smallCentre() const { return m_countdown.smallCentre; }
    bool allDone() const { return m_view.allDone; }
    bool jokers() const { return m_view.jokers; }
    int overdue() const { return m_view.overdue; }
    QString nextStart() const { return m_view.nextStart; }
    QString nextCategory() const { return m_view.nextCategory; }
    QVariantList segments() const { return m_view.segments; }
    QVariant endMarker() const { return m_view.endMarker; }
    QDateTime nowTime() const { return m_clock.now; }

    // The check-in card: records today's check-in without the form.
    Q_INVOKABLE void checkInNow();
    // The done button of the running card.
    Q_INVOKABLE void toggleDone(const QString &id);

Q_SIGNALS:
    void inputChanged();
    void viewChanged();
    void clockChanged();
    void countdownChanged();

protected:
    void recompute() override;

private:
    struct Clock
    {
        QString time, date;
        QDateTime now;
        friend bool operator==(const Clock &, const Clock &) = default;
    };
    struct Countdown
    {
        double progress = 0;
        QString centre;
        bool smallCentre = false;
        friend bool operator==(const Countdown &, const Countdown &) = default;
    };
    struct View
    {
        QString card, itemId, title, category;
        bool allDone = false;
        bool jokers = false;
        int overdue = 0;
        QString nextStart, nextCategory;
        QVariantList segments;
        QVariant endMarker;
        friend bool operator==(const View &, const View &) = default;
    };

    bool m_lockActive = false;
    Clock m_clock;
    Countdown m_countdown;
    View m_view;
};
