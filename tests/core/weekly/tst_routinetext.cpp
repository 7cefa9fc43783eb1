#include "weekly/RoutineText.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Shows which key was asked for and with what, so a row names the rule it expects.
UiTexts echo()
{
    UiTexts texts;
    texts.lookup = [](const QString &key, const QVariantList &arguments) {
        QStringList parts { key };
        for (const QVariant &argument : arguments)
            parts.append(argument.toString());
        return parts.join(u'|');
    };
    return texts;
}

Routine routine(RoutineAnchor anchor, int start, int end, QSet<int> weekdays = {}, std::optional<int> every = {})
{
    Routine r;
    r.id = u"r"_s;
    r.title = u"Lesen"_s;
    r.anchor = anchor;
    r.windowStart = start;
    r.windowEnd = end;
    r.weekdays = std::move(weekdays);
    r.everyNthDay = every;
    return r;
}

} // namespace

class TestRoutineText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldTellTheRepetition_data()
    {
        QTest::addColumn<QSet<int>>("weekdays");
        QTest::addColumn<std::optional<int>>("every");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no days") << QSet<int> {} << std::optional<int>() << u"routines.daily"_s;
        QTest::newRow("all seven") << QSet<int> { 1, 2, 3, 4, 5, 6, 7 } << std::optional<int>() << u"routines.daily"_s;
        QTest::newRow("workdays") << QSet<int> { 2, 3, 4, 5, 6 } << std::optional<int>() << u"routines.weekdays"_s;
        QTest::newRow("monday to thursday") << QSet<int> { 5, 2, 4, 3 } << std::optional<int>()
                                            << u"weekday.short.2, weekday.short.3, weekday.short.4, weekday.short.5"_s;
        QTest::newRow("weekend saturday first")
            << QSet<int> { 1, 7 } << std::optional<int>() << u"weekday.short.7, weekday.short.1"_s;
        QTest::newRow("only unknown numbers") << QSet<int> { 0, 9 } << std::optional<int>() << QString();
        QTest::newRow("interval wins") << QSet<int> { 2, 4 } << std::optional<int>(3) << u"routines.every|3"_s;
        QTest::newRow("interval of one") << QSet<int> {} << std::optional<int>(1) << u"routines.every|1"_s;
    }
    void shouldTellTheRepetition()
    {
        QFETCH(QSet<int>, weekdays);
        QFETCH(std::optional<int>, every);
        QFETCH(QString, expected);
        QCOMPARE(RoutineText::frequency(routine(RoutineAnchor::Clock, 0, 0, weekdays, every), echo()), expected);
    }

    void shouldTellDurations_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0 << u"routines.duration.min|0"_s;
        QTest::newRow("negative") << -5 << u"routines.duration.min|-5"_s;
        QTest::newRow("45") << 45 << u"routines.duration.min|45"_s;
        QTest::newRow("one hour") << 60 << u"routines.duration.hours|1"_s;
        QTest::newRow("three hours") << 180 << u"routines.duration.hours|3"_s;
        QTest::newRow("90") << 90 << u"routines.duration.min|90"_s;
        QTest::newRow("119") << 119 << u"routines.duration.min|119"_s;
        QTest::newRow("121") << 121 << u"routines.duration.hours|2:01"_s;
        QTest::newRow("150") << 150 << u"routines.duration.hours|2:30"_s;
    }
    void shouldTellDurations()
    {
        QFETCH(int, minutes);
        QFETCH(QString, expected);
        QCOMPARE(RoutineText::duration(minutes, echo()), expected);
    }

    void shouldTellTheWindowByItsAnchor_data()
    {
        QTest::addColumn<RoutineAnchor>("anchor");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("expected");
        QTest::newRow("clock") << RoutineAnchor::Clock << 540 << 1020 << u"09:00\u201317:00"_s;
        QTest::newRow("whole day") << RoutineAnchor::Clock << 0 << 1440 << u"00:00\u201300:00"_s;
        QTest::newRow("past midnight") << RoutineAnchor::Clock << 1380 << 1500 << u"23:00\u201301:00"_s;
        QTest::newRow("first after waking")
            << RoutineAnchor::AfterWake << 0 << 60 << u"routines.window.afterWake.first|routines.duration.hours|1"_s;
        QTest::newRow("after waking")
            << RoutineAnchor::AfterWake << 30 << 90
            << u"routines.window.afterWake|routines.duration.min|30|routines.duration.min|90"_s;
        QTest::newRow("last before sleep")
            << RoutineAnchor::BeforeSleep << 60 << 0 << u"routines.window.beforeSleep.last|routines.duration.hours|1"_s;
        QTest::newRow("before sleep")
            << RoutineAnchor::BeforeSleep << 120 << 30
            << u"routines.window.beforeSleep|routines.duration.hours|2|routines.duration.min|30"_s;
    }
    void shouldTellTheWindowByItsAnchor()
    {
        QFETCH(RoutineAnchor, anchor);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, expected);
        QCOMPARE(RoutineText::window(routine(anchor, start, end), echo()), expected);
    }

    void shouldValidateTitleAndWindow_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<RoutineAnchor>("anchor");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("valid");
        QTest::newRow("blank title") << u" \t "_s << RoutineAnchor::Clock << 600 << 660 << false;
        QTest::newRow("line break is a title") << u"\n"_s << RoutineAnchor::Clock << 600 << 660 << true;
        QTest::newRow("clock equal ends") << u"Lesen"_s << RoutineAnchor::Clock << 600 << 600 << true;
        QTest::newRow("clock backwards") << u"Lesen"_s << RoutineAnchor::Clock << 600 << 540 << false;
        QTest::newRow("after waking backwards") << u"Lesen"_s << RoutineAnchor::AfterWake << 60 << 30 << false;
        QTest::newRow("before sleep far to near") << u"Lesen"_s << RoutineAnchor::BeforeSleep << 60 << 30 << true;
        QTest::newRow("before sleep near to far") << u"Lesen"_s << RoutineAnchor::BeforeSleep << 30 << 60 << false;
    }
    void shouldValidateTitleAndWindow()
    {
        QFETCH(QString, title);
        QFETCH(RoutineAnchor, anchor);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(bool, valid);
        Routine r = routine(anchor, start, end);
        r.title = title;
        QCOMPARE(RoutineText::isValid(r), valid);
    }
};

QTEST_APPLESS_MAIN(TestRoutineText)
#include "tst_routinetext.moc"
