#pragma once

// What the weather badges and their details show, from the weather service's shown report at
// the state's current time: the glyph's condition, the temperature, the condition's name, the
// stale dimming, and for the details the place, the day's range, the outlook sentence, the next
// hours and the stale line. Everything is empty while the service shows no report.

#include "kit/Texts.h"
#include "state/AppState.h"
#include "weather/WeatherService.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>

class WeatherBadgeModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY inputChanged)
    Q_PROPERTY(Texts *texts READ texts WRITE setTexts NOTIFY inputChanged)
    // Keeps the details open; cleared when the user dismisses them.
    Q_PROPERTY(bool detailsPinned READ detailsPinned WRITE setDetailsPinned NOTIFY detailsPinnedChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY viewChanged)
    Q_PROPERTY(QString condition READ condition NOTIFY viewChanged)
    Q_PROPERTY(bool isDay READ isDay NOTIFY viewChanged)
    Q_PROPERTY(QString temperature READ temperature NOTIFY viewChanged)
    Q_PROPERTY(QString label READ label NOTIFY viewChanged)
    // Older than 40 minutes: shown dimmed, with the stale line in the details.
    Q_PROPERTY(bool stale READ stale NOTIFY viewChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY viewChanged)
    Q_PROPERTY(QString header READ header NOTIFY viewChanged)
    // The place's name, the current-location text for an unnamed place; empty without a place.
    Q_PROPERTY(QString placeLine READ placeLine NOTIFY viewChanged)
    Q_PROPERTY(QString range READ range NOTIFY viewChanged)
    Q_PROPERTY(QString outlook READ outlook NOTIFY viewChanged)
    // Up to five later hours: {hour: "14", condition, temperature, chance ("40%" or " ")}.
    Q_PROPERTY(QVariantList hours READ hours NOTIFY viewChanged)
    Q_PROPERTY(QString staleLine READ staleLine NOTIFY viewChanged)
    // The colour of the precipitation figures, the drops' own.
    Q_PROPERTY(QColor dropColor READ dropColor CONSTANT)

public:
    static constexpr qint64 staleAfterSeconds = 2400;

    explicit WeatherBadgeModel(QObject *parent = nullptr);

    // The engine's weather service unless one is set; a view without any shows nothing.
    WeatherService *service() const { return m_service; }
    void setService(WeatherService *service);
    AppState *state() const { return m_state; }
    void setState(AppState *state);
    Texts *texts() const { return m_texts; }
    void setTexts(Texts *texts);

    bool detailsPinned() const;
    void setDetailsPinned(bool pinned);
    bool shown() const { return m_view.shown; }
    QString condition() const { return m_view.condition; }
    bool isDay() const { return m_view.isDay; }
    QString temperature() const { return m_view.temperature; }
    QString label() const { return m_view.label; }
    bool stale() const { return m_view.stale; }
    QString accessibleName() const { return m_view.accessibleName; }
    QString header() const { return m_view.header; }
    QString placeLine() const { return m_view.placeLine; }
    QString range() const { return m_view.range; }
    QString outlook() const { return m_view.outlook; }
    QVariantList hours() const { return m_view.hours; }
    QString staleLine() const { return m_view.staleLine; }
    QColor dropColor() const;

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void detailsPinnedChanged();
    void inputChanged();
    void viewChanged();

private:
    struct View
    {
        bool shown = false;
        QString condition;
        bool isDay = true;
        QString temperature;
        QString label;
        bool stale = false;
        QString accessibleName;
        QString header;
        QString placeLine;
        QString range;
        QString outlook;
        QVariantList hours;
        QString staleLine;
        friend bool operator==(const View &, const View &) = default;
    };

    void rewatch();
    void rebuild();
    void watch(QObject *source);
    QString LW(const QString &key, const QVariantList &arguments = {}) const;

    QPointer<WeatherService> m_service;
    QPointer<AppState> m_state;
    QPointer<Texts> m_texts;
    QList<QMetaObject::Connection> m_connections;
    View m_view;
};
