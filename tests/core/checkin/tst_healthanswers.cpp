/*
 * Checks how a stored health state and a tapped answer become a question block and a chip. An
 * answer is first resolved to one that the state offers, the block then derives the chosen entry
 * and the work choice from it, and the chip shows a stored state according to its place and
 * language. Texts are checked as lookup keys with their arguments, so the tests do not depend on
 * translations. Days are keys like 2026-03-01, measured against the fixture day.
 */
#include "DayFixture.h"
#include "RecordMetaTypes.h"
#include "checkin/HealthChip.h"
#include "checkin/HealthQuestions.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_healthanswers {

using Day = DayFixture::LocalDay;

namespace {

// Monday, 2 March 2026 in Berlin.
const Day today;

// An empty canWork means that the user made no choice about work, so the default from severity or
// answer applies; true or false overrides it.
HealthState sick(const QString &since, SickSeverity severity, std::optional<bool> canWork = {})
{
    return HealthState { HealthStatus::sick(since, severity), canWork, {} };
}

// Shows which key and arguments a text came from: "key" or "key(a|b)".
UiTexts keysIn(const QLocale &locale)
{
    UiTexts texts;
    texts.locale = locale;
    // Nested texts stay visible, because an argument that was itself looked up arrives as its key.
    // The chip's text for light sickness since today therefore reads
    // health.chip(health.since.today|health.chip.reduced).
    texts.lookup = [](const QString &key, const QVariantList &arguments) {
        QStringList parts;
        for (const QVariant &argument : arguments)
            parts.append(argument.toString());
        return arguments.isEmpty() ? key : key + u'(' + parts.join(u'|') + u')';
    };
    return texts;
}

// Two languages are needed because their short day names differ in form: German ones carry a full
// stop, English ones do not.
const QLocale german(QLocale::German, QLocale::Germany);
const QLocale english(QLocale::English, QLocale::UnitedStates);

} // namespace

class TestHealthAnswers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldResolveToAnAnswerOfTheStoredState_data()
    {
        QTest::addColumn<HealthState>("current");
        QTest::addColumn<HealthAnswer>("answer");
        QTest::addColumn<HealthAnswer>("resolved");

        const HealthState healthy;
        const HealthState ill = sick(u"2026-03-01"_s, SickSeverity::Light);
        QTest::newRow("healthy, good") << healthy << HealthAnswer::Good << HealthAnswer::Good;
        QTest::newRow("healthy, unwell") << healthy << HealthAnswer::Unwell << HealthAnswer::Unwell;
        QTest::newRow("healthy, sick") << healthy << HealthAnswer::Sick << HealthAnswer::Sick;
        // A healthy state offers good, unwell and sick. An answer that belongs to the sick
        // question, such as one left over from before a state change, falls back to good.
        QTest::newRow("healthy, recovered") << healthy << HealthAnswer::Recovered << HealthAnswer::Good;
        QTest::newRow("healthy, better") << healthy << HealthAnswer::Better << HealthAnswer::Good;
        QTest::newRow("healthy, still sick") << healthy << HealthAnswer::StillSick << HealthAnswer::Good;
        QTest::newRow("sick, recovered") << ill << HealthAnswer::Recovered << HealthAnswer::Recovered;
        QTest::newRow("sick, better") << ill << HealthAnswer::Better << HealthAnswer::Better;
        QTest::newRow("sick, still sick") << ill << HealthAnswer::StillSick << HealthAnswer::StillSick;
        // While sick the offered answers are recovered, better and still sick. Anything else falls
        // back to still sick, so a stale "good" cannot end a sickness; only an explicit recovered
        // does.
        QTest::newRow("sick, good") << ill << HealthAnswer::Good << HealthAnswer::StillSick;
        QTest::newRow("sick, unwell") << ill << HealthAnswer::Unwell << HealthAnswer::StillSick;
        QTest::newRow("sick, sick") << ill << HealthAnswer::Sick << HealthAnswer::StillSick;
    }
    void shouldResolveToAnAnswerOfTheStoredState()
    {
        QFETCH(HealthState, current);
        QFETCH(HealthAnswer, answer);
        QFETCH(HealthAnswer, resolved);
        QCOMPARE(HealthQuestions::resolved(answer, current), resolved);
    }

    void shouldAskAboutWorkOnlyWhenTheAnswerLeavesTheUserSick_data()
    {
        QTest::addColumn<HealthState>("current");
        QTest::addColumn<HealthAnswer>("answer");
        QTest::addColumn<std::optional<bool>>("canWork");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("work"); // "", "reduced" or "off"

        const HealthState healthy;
        // Rows with `unset` show the default for work; the last two rows set a value to show that
        // it wins.
        const std::optional<bool> unset;
        QTest::newRow("healthy and good")
            << healthy << HealthAnswer::Good << unset << u"health.question.how"_s << u"good"_s << QString();
        QTest::newRow("unwell works reduced")
            << healthy << HealthAnswer::Unwell << unset << u"health.question.how"_s << u"unwell"_s << u"reduced"_s;
        QTest::newRow("sick is off") << healthy << HealthAnswer::Sick << unset << u"health.question.how"_s << u"sick"_s
                                     << u"off"_s;
        QTest::newRow("a left-over recovered shows good")
            << healthy << HealthAnswer::Recovered << unset << u"health.question.how"_s << u"good"_s << QString();
        // Two steps meet here: unwell first resolves to still sick, and then the stored severity
        // decides, so heavy means off. The next row differs only in its light severity and gives
        // reduced.
        QTest::newRow("sick heavy, unwell: still sick, off")
            << sick(u"2026-03-01"_s, SickSeverity::Heavy) << HealthAnswer::Unwell << unset << u"health.question.fit"_s
            << u"stillSick"_s << u"off"_s;
        QTest::newRow("sick light, unwell: still sick, reduced")
            << sick(u"2026-03-01"_s, SickSeverity::Light) << HealthAnswer::Unwell << unset << u"health.question.fit"_s
            << u"stillSick"_s << u"reduced"_s;
        // Better outweighs the stored severity: even a heavy sickness defaults to reduced work
        // rather than off.
        QTest::newRow("sick heavy, better: reduced")
            << sick(u"2026-03-01"_s, SickSeverity::Heavy) << HealthAnswer::Better << unset << u"health.question.fit"_s
            << u"better"_s << u"reduced"_s;
        QTest::newRow("recovered asks nothing more")
            << sick(u"2026-03-01"_s, SickSeverity::Heavy) << HealthAnswer::Recovered << unset
            << u"health.question.fit"_s << u"recovered"_s << QString();
        // Without a choice unwell would give reduced. The stored false turns that into off, and
        // the row below does the reverse for sick.
        QTest::newRow("no stays no for unwell") << healthy << HealthAnswer::Unwell << std::optional<bool>(false)
                                                << u"health.question.how"_s << u"unwell"_s << u"off"_s;
        QTest::newRow("yes stays yes for sick") << healthy << HealthAnswer::Sick << std::optional<bool>(true)
                                                << u"health.question.how"_s << u"sick"_s << u"reduced"_s;
    }
    void shouldAskAboutWorkOnlyWhenTheAnswerLeavesTheUserSick()
    {
        QFETCH(HealthState, current);
        QFETCH(HealthAnswer, answer);
        QFETCH(std::optional<bool>, canWork);
        QFETCH(QString, question);
        QFETCH(QString, chosen);
        QFETCH(QString, work);

        const HealthQuestions::Block block = HealthQuestions::block(current, answer, canWork, today.key());

        QCOMPARE(block.questionKey, question);
        // Gathering all chosen entries, rather than stopping at the first, makes the comparison
        // fail when none or more than one is marked.
        QStringList chosenKeys;
        for (const HealthQuestions::Choice &choice : block.choices) {
            if (choice.chosen)
                chosenKeys.append(choice.labelKey);
        }
        QCOMPARE(chosenKeys, QStringList { u"health.answer."_s + chosen });
        // Both questions offer three answers, whether the state is healthy or sick.
        QCOMPARE(block.choices.size(), 3);
        QCOMPARE(block.asksWork, !work.isEmpty());
        // workAllowed is compared only when work is asked about; for good and recovered the test
        // makes no demand on its value.
        if (block.asksWork)
            QCOMPARE(block.workAllowed, work == u"reduced"_s);
    }

    void shouldShowTheChipThatFitsItsPlace_data()
    {
        QTest::addColumn<HealthChip::Style>("style");
        QTest::addColumn<bool>("isSick");
        QTest::addColumn<HealthChip::Content>("content");

        using enum HealthChip::Style;
        using enum HealthChip::Content;
        QTest::newRow("header, healthy") << Header << false << ReportButton;
        QTest::newRow("header, sick") << Header << true << Capsule;
        // Icon and card complement each other: the icon offers reporting while healthy and
        // vanishes when sick, while the card is empty when healthy and shows the capsule when
        // sick. The header has content in both states.
        QTest::newRow("icon, healthy") << Icon << false << ReportIcon;
        QTest::newRow("icon, sick") << Icon << true << Nothing;
        QTest::newRow("card, healthy") << Card << false << Nothing;
        QTest::newRow("card, sick") << Card << true << Capsule;
    }
    void shouldShowTheChipThatFitsItsPlace()
    {
        QFETCH(HealthChip::Style, style);
        QFETCH(bool, isSick);
        QFETCH(HealthChip::Content, content);
        // A default HealthState counts as healthy, which the first test relies on as well.
        const HealthState state = isSick ? sick(today.key(), SickSeverity::Light) : HealthState {};
        QCOMPARE(HealthChip::content(style, state), content);
    }

    void shouldSaySinceWhenAndHowMuchWork_data()
    {
        QTest::addColumn<HealthState>("state");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");

        QTest::newRow("since today, light") << sick(today.key(), SickSeverity::Light) << german
                                            << u"health.chip(health.since.today|health.chip.reduced)"_s;
        // 26 February 2026 is the Thursday before the fixture Monday. The German short form "Do."
        // must appear as "Do", since the day name is placed inside a longer text.
        QTest::newRow("German weekday loses its full stop")
            << sick(u"2026-02-26"_s, SickSeverity::Heavy) << german << u"health.chip(Do|health.chip.off)"_s;
        QTest::newRow("English weekday") << sick(u"2026-02-26"_s, SickSeverity::Heavy) << english
                                         << u"health.chip(Thu|health.chip.off)"_s;
        // 16 February is also a Monday, two weeks before today. Only the same date counts as
        // today, so an equal weekday still shows its name, and the distance adds nothing to the
        // text.
        QTest::newRow("more than a week back")
            << sick(u"2026-02-16"_s, SickSeverity::Light) << german << u"health.chip(Mo|health.chip.reduced)"_s;
        // The explicit choice beats the severity in the chip too: heavy alone would read off, and
        // with canWork true it reads reduced. The next row turns light into off.
        QTest::newRow("heavy but working") << sick(today.key(), SickSeverity::Heavy, true) << german
                                           << u"health.chip(health.since.today|health.chip.reduced)"_s;
        QTest::newRow("light but off") << sick(today.key(), SickSeverity::Light, false) << german
                                       << u"health.chip(health.since.today|health.chip.off)"_s;
        // A start day that cannot be parsed does not fail or leave a gap; the text falls back to
        // today.
        QTest::newRow("an unreadable day counts as today") << sick(u"soon"_s, SickSeverity::Light) << german
                                                           << u"health.chip(health.since.today|health.chip.reduced)"_s;
    }
    void shouldSaySinceWhenAndHowMuchWork()
    {
        QFETCH(HealthState, state);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        // The lookup and the locale travel together in the UiTexts value: the locale forms the
        // weekday, the lookup everything else.
        QCOMPARE(HealthChip::text(state, today.key(), today.calendar(), keysIn(locale)), text);
    }
};

} // namespace tst_healthanswers

QTEST_GUILESS_MAIN(tst_healthanswers::TestHealthAnswers)
#include "tst_healthanswers.moc"
