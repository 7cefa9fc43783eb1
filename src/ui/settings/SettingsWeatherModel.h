#pragma once

// The weather card's view state: whether an action runs (`busy`), the message of the last
// failure, and the line of the chosen place. Searching and taking the current location each run
// one at a time; their end, success or failure, always ends `busy`. An answer that arrives after
// the card is gone (the day window closed meanwhile) touches nothing here; the service still
// takes a found place.

#include "kit/Texts.h"
#include "weather/WeatherService.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <optional>

class SettingsWeatherModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(Texts *texts READ texts WRITE setTexts NOTIFY textsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The looked-up text of the last failure; empty when there is none.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool hasPlace READ hasPlace NOTIFY placeChanged)
    Q_PROPERTY(QString currentLine READ currentLine NOTIFY placeChanged)

public:
    explicit SettingsWeatherModel(QObject *parent = nullptr);

    // The engine's weather service unless one is set.
    WeatherService *service() const { return m_service; }
    void setService(WeatherService *service);
    Texts *texts() const { return m_texts; }
    void setTexts(Texts *texts);
    bool busy() const { return m_busy; }
    QString message() const;
    bool hasPlace() const;
    QString currentLine() const;

    // The text as typed; true when the search started (not while busy). On success the view
    // empties its field: `searchSucceeded` says so.
    Q_INVOKABLE bool search(const QString &query);
    Q_INVOKABLE bool useCurrentLocation();
    Q_INVOKABLE void clearPlace();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void serviceChanged();
    void textsChanged();
    void busyChanged();
    void messageChanged();
    void placeChanged();
    void searchSucceeded();

private:
    bool begin();
    void end(std::optional<int> error);
    QString LW(const QString &key, const QVariantList &arguments = {}) const;

    QPointer<WeatherService> m_service;
    QPointer<Texts> m_texts;
    QMetaObject::Connection m_placeWatch;
    bool m_busy = false;
    std::optional<int> m_error;
};
