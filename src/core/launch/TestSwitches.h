#pragma once

// The launch switches: "-name value" pairs given on the command line for interface tests,
// screenshots and demonstrations. Only "kolvexaDryRun" counts on its own; every other switch is
// honoured only in a dry run, so a stray argument can never change what a normal run does.

#include <QAnyStringView>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class Calendar;

namespace SwitchName {
inline constexpr auto dryRun = QLatin1StringView("kolvexaDryRun");
inline constexpr auto sampleData = QLatin1StringView("kolvexaSampleData");
inline constexpr auto scene = QLatin1StringView("kolvexaScene");
inline constexpr auto initialPane = QLatin1StringView("kolvexaInitialPane");
inline constexpr auto sidebarPinnedWide = QLatin1StringView("kolvexaSidebarPinnedWide");
inline constexpr auto clock = QLatin1StringView("kolvexaClock");
inline constexpr auto showOnboarding = QLatin1StringView("kolvexaShowOnboarding");
inline constexpr auto suppressOverlays = QLatin1StringView("kolvexaSuppressOverlays");
inline constexpr auto editGoal = QLatin1StringView("kolvexaEditGoal");
inline constexpr auto scrollTo = QLatin1StringView("kolvexaScrollTo");
// A loopback "http://127.0.0.1:<port>" that stands in for the forecast and place-search services.
inline constexpr auto weatherOrigin = QLatin1StringView("kolvexaWeatherOrigin");
} // namespace SwitchName

class TestSwitches
{
public:
    TestSwitches() = default;

    // Reads the pairs from the process arguments without the program name: an argument made of a
    // hyphen and a name, followed by the argument that holds the value. A later pair of the same
    // name wins. A lone hyphen, or a name without a following argument, is no switch.
    static TestSwitches fromArguments(const QStringList &arguments);

    // The value of a switch as given, or nothing when the process was not started with it.
    std::optional<QString> argument(QAnyStringView name) const;
    // On when the value, lower-cased, is exactly "yes", "true" or "1".
    bool isOn(QAnyStringView name) const;
    static bool isOnValue(const std::optional<QString> &value);

    bool dryRun() const;
    // Dry run and sample data together.
    bool sampleMode() const;
    // Onboarding forced on in a dry run by the mere presence of "kolvexaShowOnboarding", off in
    // sample mode; nothing where the settings decide.
    std::optional<bool> onboardingOverride() const;

    // A switch that counts only in a dry run: its value, or nothing outside a dry run.
    std::optional<QString> dryRunArgument(QAnyStringView name) const;
    // A Boolean switch that counts only in a dry run.
    bool dryRunIsOn(QAnyStringView name) const;

    // The scene words of "kolvexaScene", split at ";" with empty pieces dropped and nothing trimmed.
    QStringList sceneWords() const;

    // The test clock: the seconds from `now` to the clock time of "kolvexaClock" on the same local
    // day in a dry run; 0 otherwise or when the value is malformed.
    double clockOffset(const QDateTime &now, const Calendar &calendar) const;

    // The seconds from `now` to the clock time "HH:mm" of `now`'s local day, or nothing unless the
    // text holds exactly two whole numbers. Pieces between ":" that are no whole number are
    // skipped, and the numbers are not range-checked: "25:00" lies on the next day, "9:75" is
    // 10:15.
    static std::optional<double> offsetToClock(
        const std::optional<QString> &text, const QDateTime &now, const Calendar &calendar);

    friend bool operator==(const TestSwitches &, const TestSwitches &) = default;

private:
    QMap<QString, QString> m_values;
};
