#pragma once

// The daily card: whether the morning check-in is asked, whether today is a sick day, and the
// workdays (Sunday = 1 … Saturday = 7, any subset, the empty one too). The sick switch answers
// the health questions as the check-in would; the others go through the settings write rule.

#include "settings/SettingsPaneModel.h"

#include <QVariantList>

class SettingsDailyModel : public SettingsPaneModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dailyCheckIn READ dailyCheckIn NOTIFY shownChanged)
    Q_PROPERTY(bool sick READ sick NOTIFY shownChanged)
    Q_PROPERTY(QVariantList workdays READ workdays NOTIFY shownChanged)

public:
    explicit SettingsDailyModel(QObject *parent = nullptr);

    bool dailyCheckIn() const { return m_dailyCheckIn; }
    bool sick() const { return m_sick; }
    QVariantList workdays() const { return m_workdays; }

    Q_INVOKABLE void setDailyCheckIn(bool on);
    // Sick since today, light (or since the day an ongoing sickness began); off: recovered today.
    Q_INVOKABLE void setSick(bool on);
    Q_INVOKABLE void setWorkdays(const QVariantList &days);

Q_SIGNALS:
    void shownChanged();

protected:
    void recompute() override;

private:
    bool m_dailyCheckIn = false;
    bool m_sick = false;
    QVariantList m_workdays;
};
