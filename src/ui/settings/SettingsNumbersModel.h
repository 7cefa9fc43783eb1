#pragma once

// The cards of plain settings values: the day times ("wakeDefault", "workStart", "workEnd",
// "sleepDefault", minutes since midnight as stored) and the transitions ("overlaySeconds",
// "bannerMinutesBefore", "hardMode", "sittingLimitMinutes", "jokersPerDay", "jokerMinutes",
// "postponeLimit"). `values` holds each field by its settings name; `set` writes one through the
// settings write rule, also when it is unchanged. The ranges are the controls'; what a control
// cannot offer is not refused here, and a stored value outside them shows unchanged.

#include "settings/SettingsPaneModel.h"

#include <QVariantMap>

class SettingsNumbersModel : public SettingsPaneModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap values READ values NOTIFY valuesChanged)

public:
    explicit SettingsNumbersModel(QObject *parent = nullptr);

    QVariantMap values() const { return m_values; }

    // Whole numbers are rounded, halves away from zero (the slider hands fractions); an unknown
    // field writes nothing.
    Q_INVOKABLE void set(const QString &field, const QVariant &value);

Q_SIGNALS:
    void valuesChanged();

protected:
    void recompute() override;

private:
    QVariantMap m_values;
};
