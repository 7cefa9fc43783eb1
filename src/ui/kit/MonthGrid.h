#pragma once

// The days of one month for the date field, as six weeks from Monday, with the texts around
// them in the texts' locale. Dates travel as ISO day texts ("2026-03-02"), which QML reads
// without any time zone; every day of the years 1 to 9999 can be shown and picked.

#include "kit/Texts.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration>

class MonthGrid : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Texts *texts READ texts WRITE setTexts NOTIFY changed)
    // The chosen day; the empty text for none.
    Q_PROPERTY(QString date READ date WRITE setDate NOTIFY changed)
    // The day the keyboard is on; its month is the one shown.
    Q_PROPERTY(QString cursor READ cursor WRITE setCursor NOTIFY changed)
    // "März 2026".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Monday first: "Mo", "Di", …
    Q_PROPERTY(QStringList weekdays READ weekdays NOTIFY changed)
    // 42 days: iso, day (number), inMonth, chosen, cursor.
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    // The chosen day as the locale writes it short ("02.03.2026"); empty for none.
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    explicit MonthGrid(QObject *parent = nullptr);

    Texts *texts() const { return m_texts; }
    void setTexts(Texts *texts);
    QString date() const { return iso(m_date); }
    void setDate(const QString &date);
    QString cursor() const { return iso(m_cursor); }
    void setCursor(const QString &cursor);
    QString title() const;
    QStringList weekdays() const;
    QVariantList days() const;
    QString text() const;

    // The day `days` later (earlier when negative), kept within the years 1 to 9999.
    Q_INVOKABLE static QString shifted(const QString &date, int days);
    // The same day `months` later, the month's last day where it is shorter.
    Q_INVOKABLE static QString shiftedMonths(const QString &date, int months);

    // The local day of an instant, and the instant moved to another local day at the same time
    // of day: how a field of days edits a point in time.
    Q_INVOKABLE static QString dayOf(const QDateTime &instant);
    Q_INVOKABLE static QDateTime onDay(const QDateTime &instant, const QString &day);

    static QString iso(QDate date);
    static QDate parse(const QString &text);

Q_SIGNALS:
    void changed();

private:
    QLocale locale() const;

    QPointer<Texts> m_texts;
    QDate m_date;
    QDate m_cursor;
};
