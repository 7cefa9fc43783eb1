/*
 * Collects "-name value" pairs from the arguments and answers questions about them. Most questions
 * pass through `dryRun` first, so without that switch the sample mode, scenes, clock shift and
 * onboarding override all stay off. `argument` and `isOn` look a switch up without this condition.
 */
#include "launch/TestSwitches.h"

#include "support/Calendar.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A whole decimal number with an optional sign and nothing else; numbers beyond the 32-bit range
// count as malformed, which keeps hours × 3600 well inside 64 bits.
std::optional<qint64> wholeNumber(QStringView piece)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < piece.size() && (piece[i] == u'+' || piece[i] == u'-')) {
        negative = piece[i] == u'-';
        ++i;
    }
    if (i == piece.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < piece.size(); ++i) {
        const QChar c = piece[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Tested after each digit, so `value` cannot overflow however long the text is.
        if (value > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace

TestSwitches TestSwitches::fromArguments(const QStringList &arguments)
{
    TestSwitches switches;
    // Stops before the last argument, which has no value after it and so cannot be a switch.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument.size() < 2 || !argument.startsWith(u'-'))
            continue;
        switches.m_values.insert(argument.mid(1), arguments[i + 1]);
        // Skips the value, so one that itself begins with "-", such as a negative number, is not
        // taken for a switch.
        ++i;
    }
    return switches;
}

std::optional<QString> TestSwitches::argument(QAnyStringView name) const
{
    const auto it = m_values.constFind(name.toString());
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

bool TestSwitches::isOnValue(const std::optional<QString> &value)
{
    if (!value)
        return false;
    const QString lower = value->toLower();
    return lower == "yes"_L1 || lower == "true"_L1 || lower == "1"_L1;
}

bool TestSwitches::isOn(QAnyStringView name) const
{
    return isOnValue(argument(name));
}

bool TestSwitches::dryRun() const
{
    return isOn(SwitchName::dryRun);
}

bool TestSwitches::sampleMode() const
{
    return dryRun() && isOn(SwitchName::sampleData);
}

std::optional<QString> TestSwitches::dryRunArgument(QAnyStringView name) const
{
    if (!dryRun())
        return std::nullopt;
    return argument(name);
}

bool TestSwitches::dryRunIsOn(QAnyStringView name) const
{
    return dryRun() && isOn(name);
}

QStringList TestSwitches::sceneWords() const
{
    const auto value = dryRunArgument(SwitchName::scene);
    if (!value)
        return {};
    // Empty pieces are dropped, so "week;;why" gives two words.
    return value->split(u';', Qt::SkipEmptyParts);
}

double TestSwitches::clockOffset(const QDateTime &now, const Calendar &calendar) const
{
    if (!dryRun())
        return 0;
    return offsetToClock(argument(SwitchName::clock), now, calendar).value_or(0);
}

// The seconds to add to `now` to reach the given time on its day, negative when that time has
// passed. At 08:00, "8:30" is 30600 seconds after a day start at 00:00 and gives 1800.
std::optional<double> TestSwitches::offsetToClock(
    const std::optional<QString> &text, const QDateTime &now, const Calendar &calendar)
{
    const QString source = text.value_or(QString());
    QList<qint64> numbers;
    for (const QStringView piece : QStringView(source).split(u':', Qt::SkipEmptyParts)) {
        // Malformed pieces are skipped; what counts is that exactly two numbers remain.
        if (const auto number = wholeNumber(piece))
            numbers.append(*number);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    // Hours are not limited to a day: "25:00" is 90000 seconds and lands on the next one.
    const qint64 seconds = numbers[0] * 3600 + numbers[1] * 60;
    const QDateTime target = calendar.startOfDay(now).addSecs(seconds);
    return double(now.msecsTo(target)) / 1000.0;
}

std::optional<bool> TestSwitches::onboardingOverride() const
{
    // The switch counts by being present, whatever its value, and is asked first so that it wins
    // over sample mode, which otherwise turns onboarding off.
    if (dryRun() && argument(SwitchName::showOnboarding))
        return true;
    if (sampleMode())
        return false;
    return std::nullopt;
}
