/*
 * Maps setting names to members of DaySettings through one table, which both directions use: set()
 * looks a name up to write it, and recompute() walks the table to fill the map for the view. A
 * plain setting added to the table becomes readable and writable at once.
 */
#include "settings/SettingsNumbersModel.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Exactly one of the two member pointers is set in each entry, and a non-null flag marks the entry
// as a boolean. An entry with neither would dereference a null member pointer.
struct Field
{
    QLatin1StringView name;
    int DaySettings::*number = nullptr;
    bool DaySettings::*flag = nullptr;
};

const std::array fields {
    Field { "wakeDefault"_L1, &DaySettings::wakeDefault },
    Field { "workStart"_L1, &DaySettings::workStart },
    Field { "workEnd"_L1, &DaySettings::workEnd },
    Field { "sleepDefault"_L1, &DaySettings::sleepDefault },
    Field { "overlaySeconds"_L1, &DaySettings::overlaySeconds },
    Field { "bannerMinutesBefore"_L1, &DaySettings::bannerMinutesBefore },
    Field { "hardMode"_L1, nullptr, &DaySettings::hardMode },
    Field { "sittingLimitMinutes"_L1, &DaySettings::sittingLimitMinutes },
    Field { "jokersPerDay"_L1, &DaySettings::jokersPerDay },
    Field { "jokerMinutes"_L1, &DaySettings::jokerMinutes },
    Field { "postponeLimit"_L1, &DaySettings::postponeLimit },
};

} // namespace

SettingsNumbersModel::SettingsNumbersModel(QObject *parent)
    : SettingsPaneModel(parent)
{ }

void SettingsNumbersModel::set(const QString &name, const QVariant &value)
{
    for (const Field &field : fields) {
        if (field.name != name)
            continue;
        if (field.flag) {
            const bool on = value.toBool();
            changeSettings([&](DaySettings &settings) { settings.*field.flag = on; });
        } else {
            // Read as a double first so that fractions survive until the rounding: 7.5 becomes 8
            // and 7.4 becomes 7.
            const int number = int(std::round(value.toDouble()));
            changeSettings([&](DaySettings &settings) { settings.*field.number = number; });
        }
        return;
    }
}

void SettingsNumbersModel::recompute()
{
    const DaySettings &settings = document().settings;
    QVariantMap values;
    for (const Field &field : fields)
        values.insert(field.name, field.flag ? QVariant(settings.*field.flag) : QVariant(settings.*field.number));
    // State changes that leave these fields alone stop here, so bound controls are not updated for
    // nothing.
    if (values == m_values)
        return;
    m_values = values;
    Q_EMIT valuesChanged();
}

#include "moc_SettingsNumbersModel.cpp"
