#include "Scene.h"
#include "kit/Texts.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
namespace tst_formcontrols {

using Scenes::Scene;

namespace {

QString text(const QObject *item)
{
    return item->property("text").toString();
}

// The shown clock of a small minute field.
QString shownTime(const Scene &scene, const QString &field)
{
    const auto *item = scene.find<QObject>(field);
    return text(item->findChild<QObject *>(u"hourInput"_s)) + u':' + text(item->findChild<QObject *>(u"minuteInput"_s));
}

void pick(QObject *field, int hour, int minute)
{
    QMetaObject::invokeMethod(field, "pick", Q_ARG(QVariant, hour), Q_ARG(QVariant, minute));
}

QList<int> selection(const QObject *chips)
{
    QList<int> days;
    for (const QVariant &day : chips->property("selection").toList())
        days.append(day.toInt());
    return days;
}

} // namespace

class FormControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldDrawTheForm()
    {
        Scene scene(u"FormControls.qml"_s, { 560, 520 });
        QVERIFY(scene.show());
        scene.grab(u"form-controls"_s);

        QVERIFY(scene.find<QQuickItem>(u"trailing"_s)->isVisible());
        const auto *plain = scene.find<QQuickItem>(u"cardPlain"_s);
        QVERIFY(!plain->findChild<QQuickItem *>(u"trailing"_s)->isVisible());
        QCOMPARE(text(scene.find<QObject>(u"valueText"_s)), u"50 Min."_s);
    }

    void shouldShowTheClockTimeOfAStoredMinute()
    {
        Scene scene(u"FormControls.qml"_s, { 560, 520 });
        QVERIFY(scene.show());

        QCOMPARE(shownTime(scene, u"smallField"_s), u"07:30"_s);
        QCOMPARE(shownTime(scene, u"sleepField"_s), u"00:30"_s);
        QCOMPARE(text(scene.find<QObject>(u"bigField"_s)->findChild<QObject *>(u"clockText"_s)), u"01:00"_s);
    }

    void shouldStoreATypedTime()
    {
        Scene scene(u"FormControls.qml"_s, { 560, 520 });
        QVERIFY(scene.show());
        auto *field = scene.find<QObject>(u"smallField"_s);
        QSignalSpy modified(field, SIGNAL(modified()));
        auto *hour = field->findChild<QQuickItem *>(u"hourInput"_s);
        auto *minute = field->findChild<QQuickItem *>(u"minuteInput"_s);

        hour->forceActiveFocus();
        QMetaObject::invokeMethod(hour, "selectAll");
        QTest::keyClick(scene.window(), '2');
        QTest::keyClick(scene.window(), '3');
        QTest::keyClick(scene.window(), Qt::Key_Return);
        minute->forceActiveFocus();
        QMetaObject::invokeMethod(minute, "selectAll");
        QTest::keyClick(scene.window(), '5');
        QTest::keyClick(scene.window(), '9');
        QTest::keyClick(scene.window(), Qt::Key_Return);

        QCOMPARE(field->property("minutes").toInt(), 1439);
        QCOMPARE(shownTime(scene, u"smallField"_s), u"23:59"_s);
        QVERIFY(modified.count() >= 1);
    }

    // A sleep time after midnight stays after the evening once edited.
    void shouldKeepATimeAfterMidnightInTheNextNight_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("stored");

        QTest::newRow("sleep after midnight") << "sleepField" << 0 << 45 << 1485;
        QTest::newRow("sleep before midnight") << "sleepField" << 23 << 0 << 1380;
        QTest::newRow("without a day start the morning") << "plainField" << 0 << 45 << 45;
    }

    void shouldKeepATimeAfterMidnightInTheNextNight()
    {
        QFETCH(QString, field);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, stored);
        Scene scene(u"FormControls.qml"_s, { 560, 520 });
        QVERIFY(scene.show());
        auto *item = scene.find<QObject>(field);

        pick(item, hour, minute);

        QCOMPARE(item->property("minutes").toInt(), stored);
    }

    void shouldStepTheBigFieldInFiveMinutesUpTo2355()
    {
        Scene scene(u"FormControls.qml"_s, { 560, 520 });
        QVERIFY(scene.show());
        auto *field = scene.find<QObject>(u"lateField"_s);
        const QString increase = u"increase"_s;
        auto *button = field->findChild<QQuickItem *>(increase);
        const QPoint at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();

        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, at);
        QCOMPARE(field->property("minutes").toInt(), 1435);
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, at);
        QCOMPARE(field->property("minutes").toInt(), 1435);
        QCOMPARE(text(field->findChild<QObject *>(u"clockText"_s)), u"23:55"_s);
    }

    void shouldToggleWeekdays_data()
    {
        QTest::addColumn<QString>("chips");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<int>>("expected");

        QTest::newRow("all by emptiness, Monday off")
            << "allChips" << QList<int> { 2 } << QList<int> { 1, 3, 4, 5, 6, 7 };
        QTest::newRow("Monday back on stores empty") << "allChips" << QList<int> { 2, 2 } << QList<int> {};
        QTest::newRow("plain, Sunday on") << "plainChips" << QList<int> { 1 } << QList<int> { 1 };
        QTest::newRow("plain, all seven stay seven")
            << "plainChips" << QList<int> { 1, 2, 3, 4, 5, 6, 7 } << QList<int> { 1, 2, 3, 4, 5, 6, 7 };
    }

    void shouldToggleWeekdays()
    {
        QFETCH(QString, chips);
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, expected);
        Scene scene(u"FormControls.qml"_s, { 560, 520 });
        QVERIFY(scene.show());
        auto *row = scene.find<QQuickItem>(chips);

        for (const int day : clicks) {
            auto *chip = Scenes::findItem(row, u"weekday%1"_s.arg(day));
            QTest::mouseClick(scene.window(), Qt::LeftButton, {},
                chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2)).toPoint());
        }

        QCOMPARE(selection(row), expected);
    }

    void shouldShowChipsMondayFirstAndOnByEmptiness()
    {
        Scene scene(u"FormControls.qml"_s, { 560, 520 });
        QVERIFY(scene.show());
        auto *all = scene.find<QQuickItem>(u"allChips"_s);
        auto *plain = scene.find<QQuickItem>(u"plainChips"_s);

        for (int day = 1; day <= 7; ++day) {
            QVERIFY(Scenes::findItem(all, u"weekday%1"_s.arg(day))->property("on").toBool());
            QVERIFY(!Scenes::findItem(plain, u"weekday%1"_s.arg(day))->property("on").toBool());
        }
        const auto x = [&](int day) { return Scenes::findItem(plain, u"weekday%1"_s.arg(day))->x(); };
        QVERIFY(x(2) < x(3) && x(7) < x(1));
        QCOMPARE(text(Scenes::findItem(plain, u"weekday2"_s)->property("contentItem").value<QObject *>()), u"Mo"_s);
    }
};

} // namespace tst_formcontrols

QTEST_MAIN(tst_formcontrols::FormControlsTest)
#include "tst_formcontrols.moc"
