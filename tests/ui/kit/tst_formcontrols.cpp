/*
 * Drives the form controls through real QML scenes with simulated clicks and keys, then reads the
 * results back as properties, shown texts or pixels of a grab. Each test that needs a scene loads
 * a fresh one, so a changed value does not reach the next test or data row. The helpers find items
 * by object name and turn their positions into window coordinates, which is why a scene has to be
 * shown before it is clicked. Date arithmetic and the month layout are tested on MonthGrid
 * directly, without a scene.
 */
#include "Scene.h"
#include "kit/MonthGrid.h"
#include "kit/Texts.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
namespace tst_formcontrols {

using Scenes::Scene;

namespace {

// Reads the property by name at run time. An object without a text property yields an empty
// string, so a wrong item shows up as a failed comparison; a null item is not allowed.
QString text(const QObject *item)
{
    return item->property("text").toString();
}

// The shown clock of a small minute field.
QString shownTime(const Scene &scene, const QString &field)
{
    // The inputs are searched below the field and not in the whole scene, because several fields
    // contain an hourInput and a minuteInput.
    const auto *item = scene.find<QObject>(field);
    return text(item->findChild<QObject *>(u"hourInput"_s)) + u':' + text(item->findChild<QObject *>(u"minuteInput"_s));
}

void pick(QObject *field, int hour, int minute)
{
    // Parameters of a QML function without declared types are passed as QVariant, hence the
    // wrapping. The result of the call is not checked, so a failed call is noticed by the caller's
    // comparison of the stored minutes.
    QMetaObject::invokeMethod(field, "pick", Q_ARG(QVariant, hour), Q_ARG(QVariant, minute));
}

// Keeps the order of the stored list, so comparisons with the result depend on order as well as
// content.
QList<int> selection(const QObject *chips)
{
    QList<int> days;
    for (const QVariant &day : chips->property("selection").toList())
        days.append(day.toInt());
    return days;
}

// Clicks the centre of the item. The event goes to the window at that point, not to the item
// itself, so the item must already be laid out and not be covered by another one.
void click(const Scene &scene, const QQuickItem *item)
{
    QTest::mouseClick(
        scene.window(), Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// An item of the visual tree below `root`, such as a cell of a popup's content.
QQuickItem *itemBelow(QQuickItem *root, const QString &name)
{
    // Searches depth first and returns the first match, or null when there is none. It follows
    // visual children, whereas findChild follows QObject ownership and can miss items that were
    // only placed into the tree visually. Accepting a null root lets callers pass on an unchecked
    // contentItem.
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = itemBelow(child, name))
            return found;
    return nullptr;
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
        // The same object name is looked up again, now inside one card. A hidden item still exists
        // in the tree, so it is found and its visibility can be tested.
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
        // The field is known here only as a QObject, so its signal is named as a string and
        // resolved at run time.
        QSignalSpy modified(field, SIGNAL(modified()));
        auto *hour = field->findChild<QQuickItem *>(u"hourInput"_s);
        auto *minute = field->findChild<QQuickItem *>(u"minuteInput"_s);

        hour->forceActiveFocus();
        // Selecting the old text first makes the typed digits replace it; otherwise they would be
        // typed next to the digits already shown. Return then commits the input.
        QMetaObject::invokeMethod(hour, "selectAll");
        QTest::keyClick(scene.window(), '2');
        QTest::keyClick(scene.window(), '3');
        QTest::keyClick(scene.window(), Qt::Key_Return);
        minute->forceActiveFocus();
        QMetaObject::invokeMethod(minute, "selectAll");
        QTest::keyClick(scene.window(), '5');
        QTest::keyClick(scene.window(), '9');
        QTest::keyClick(scene.window(), Qt::Key_Return);

        // Times are stored as minutes since midnight: 23 * 60 + 59 = 1439.
        QCOMPARE(field->property("minutes").toInt(), 1439);
        QCOMPARE(shownTime(scene, u"smallField"_s), u"23:59"_s);
        // Hour and minute are committed separately, so more than one signal is allowed.
        QVERIFY(modified.count() >= 1);
    }

    // A sleep time after midnight stays after the evening once edited.
    void shouldKeepATimeAfterMidnightInTheNextNight_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("stored");

        // A stored value of 1440 or more lies in the next day: 00:45 becomes 24 * 60 + 45 = 1485
        // for the sleep field, while 23:00 stays 23 * 60 = 1380. The plain field stores the same
        // 00:45 as 45.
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
        // 1435 is 23 * 60 + 55, the last step of five before midnight. The second click must leave
        // it there, neither reaching 1440 nor wrapping round to 0.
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

        // Days are numbered from Sunday = 1 to Saturday = 7. For allChips an empty list means the
        // whole week, so switching off Monday writes out the other six days, and switching it on
        // again goes back to the empty list. plainChips has no such short form: seven chosen days
        // stay a list of seven.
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
            // The chip is looked up again for each click, so no pointer is kept across a change of
            // the selection.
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
        // Positions are compared because the numbers do not give the order: Sunday is 1 but has to
        // stand to the right of Saturday, which is 7.
        const auto x = [&](int day) { return Scenes::findItem(plain, u"weekday%1"_s.arg(day))->x(); };
        QVERIFY(x(2) < x(3) && x(7) < x(1));
        QCOMPARE(text(Scenes::findItem(plain, u"weekday2"_s)->property("contentItem").value<QObject *>()), u"Mo"_s);
    }

    // Days of the years 1 to 9999, and months that are shorter than the day.
    void shouldStepDaysAndMonthsWithinTheYearsOneTo9999_data()
    {
        // Each row sets either days or months and leaves the other at 0. A step that would leave
        // the range ends at its border instead of being refused: 15 January of the year 1 less one
        // month gives 1 January, not the unchanged date. A day the target month lacks becomes that
        // month's last day.
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a day on") << u"2026-03-02"_s << 1 << 0 << u"2026-03-03"_s;
        QTest::newRow("a week back over a year") << u"2026-01-03"_s << -7 << 0 << u"2025-12-27"_s;
        QTest::newRow("before the first day") << u"0001-01-01"_s << -1 << 0 << u"0001-01-01"_s;
        QTest::newRow("after the last day") << u"9999-12-31"_s << 1 << 0 << u"9999-12-31"_s;
        QTest::newRow("into a short month") << u"2026-01-31"_s << 0 << 1 << u"2026-02-28"_s;
        QTest::newRow("into a leap February") << u"2028-01-31"_s << 0 << 1 << u"2028-02-29"_s;
        QTest::newRow("a month before the first") << u"0001-01-15"_s << 0 << -1 << u"0001-01-01"_s;
        QTest::newRow("a year past the last") << u"9999-06-30"_s << 0 << 12 << u"9999-12-31"_s;
        // Years below 100 must be taken literally and keep their four digits, not be read as a
        // short form of a later century.
        QTest::newRow("an early year") << u"0099-12-31"_s << 1 << 0 << u"0100-01-01"_s;
    }
    void shouldStepDaysAndMonthsWithinTheYearsOneTo9999()
    {
        QFETCH(QString, from);
        QFETCH(int, days);
        QFETCH(int, months);
        QFETCH(QString, expected);
        // A month count other than 0 selects the month step; otherwise the day step is tested.
        QCOMPARE(months ? MonthGrid::shiftedMonths(from, months) : MonthGrid::shifted(from, days), expected);
    }

    void shouldLayTheMonthOutFromMonday()
    {
        MonthGrid grid;
        grid.setDate(u"2026-03-02"_s);
        QVariantList days = grid.days();
        // Six weeks of seven days, a fixed size that does not depend on the month.
        QCOMPARE(days.size(), 42);
        // 1 March 2026 is a Sunday: six days of February lead.
        QCOMPARE(days.at(0).toMap().value(u"iso"_s).toString(), u"2026-02-23"_s);
        QCOMPARE(days.at(6).toMap().value(u"iso"_s).toString(), u"2026-03-01"_s);
        // Cell 6 is Sunday 1 March, so the date set above is the first cell of the second week.
        QVERIFY(days.at(7).toMap().value(u"chosen"_s).toBool());
        // Nothing lies before the first day of the year 1 (a Monday): no cell is empty there,
        // but the month before the last day's month shows no days past 9999-12-31.
        grid.setDate(u"0001-01-01"_s);
        QCOMPARE(grid.days().at(0).toMap().value(u"iso"_s).toString(), u"0001-01-01"_s);
        grid.setDate(u"9999-12-31"_s);
        days = grid.days();
        // December 9999 begins on a Wednesday, so two days of November lead and the 42nd cell
        // would be 9 January 10000. Being out of range, it keeps its place in the grid but has an
        // empty date and day 0.
        QCOMPARE(days.last().toMap().value(u"iso"_s).toString(), QString());
        QCOMPARE(days.last().toMap().value(u"day"_s).toInt(), 0);
    }

    // The grid by keyboard: a week down, a day right, a month on with Page Down, Return picks.
    void shouldPickADayWithTheKeyboard()
    {
        Scene scene(u"FormControls.qml"_s, { 560, 820 });
        QVERIFY(scene.show());
        auto *field = scene.find<QQuickItem>(u"dateField"_s);
        auto *button = field->findChild<QQuickItem *>(u"dateButton"_s);
        click(scene, button);
        auto *popup = field->findChild<QObject *>(u"datePopup"_s);
        // A popup reports opened once its enter transition has ended. Keys sent earlier might not
        // reach the grid.
        QTRY_VERIFY(popup->property("opened").toBool());
        QTest::keyClick(scene.window(), Qt::Key_Down);
        QTest::keyClick(scene.window(), Qt::Key_Right);
        QTest::keyClick(scene.window(), Qt::Key_PageDown);
        scene.grab(u"date-field-open"_s);
        QTest::keyClick(scene.window(), Qt::Key_Return);
        // 31 January + 8 days is 8 February; a month on is 8 March.
        QCOMPARE(field->property("date").toString(), u"2026-03-08"_s);
        // The date is set at once, but the popup stays visible until its exit transition is over;
        // the next click on the button has to wait for that.
        QTRY_VERIFY(!popup->property("visible").toBool());

        // A click on a day of the grid picks it too.
        click(scene, button);
        QTRY_VERIFY(popup->property("opened").toBool());
        // The popup is not an item itself, so the search starts at its contentItem.
        auto *day = itemBelow(popup->property("contentItem").value<QQuickItem *>(), u"day.2026-03-20"_s);
        QVERIFY(day);
        // Opening moves the grid to the chosen month: its cells are placed by the next frame.
        QTRY_VERIFY(day->x() > 0);
        click(scene, day);
        QCOMPARE(field->property("date").toString(), u"2026-03-20"_s);
        // The expected text is built with the German locale, so the field must not follow the
        // locale of the machine running the test.
        QCOMPARE(text(field->findChild<QObject *>(u"dateText"_s)),
            QLocale(u"de"_s).toString(QDate(2026, 3, 20), QLocale::ShortFormat));
    }

    // The open month popup is as large as its grid and covers what lies under it: nothing of
    // the form below shows between the days.
    void theMonthPopupShouldCoverWhatLiesUnderIt()
    {
        Scene scene(u"DatePopupOver.qml"_s, { 420, 460 });
        QVERIFY(scene.show());
        auto *field = scene.find<QQuickItem>(u"dateField"_s);
        click(scene, field->findChild<QQuickItem *>(u"dateButton"_s));
        auto *popup = field->findChild<QObject *>(u"datePopup"_s);
        QTRY_VERIFY(popup->property("opened").toBool());
        auto *grid = itemBelow(popup->property("contentItem").value<QQuickItem *>(), u"dateGrid"_s);
        QVERIFY(grid);
        // Seven columns of 32 points with 2 between, inside 12 points of padding.
        QVERIFY(grid->implicitWidth() >= 7 * 32 + 6 * 2);
        // 24 is the padding of 12 on both sides. With the least grid width of 7 * 32 + 6 * 2 =
        // 236, the popup is at least 260 wide.
        QCOMPARE(popup->property("width").toReal(), grid->implicitWidth() + 24);
        QCOMPARE(popup->property("height").toReal(), grid->implicitHeight() + 24);
        auto *surface = popup->property("background").value<QQuickItem *>();
        QVERIFY(surface);
        QCOMPARE(surface->width(), popup->property("width").toReal());
        QCOMPARE(surface->height(), popup->property("height").toReal());

        const QImage image = scene.grab(u"date-popup-over-form"_s);
        // Red must show somewhere beside the popup; without this, finding none under it would
        // prove nothing.
        QVERIFY(Scenes::countColour(image, QColor(0xFF, 0, 0), 40) > 0);
        // Inside the rounded corners the surface hides the form's red and its green chips.
        const QRect inside = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()))
                                 .toRect()
                                 .adjusted(12, 12, -12, -12);
        // Guards against a tiny or empty cut-out, in which the two zero counts below would hold
        // trivially.
        QVERIFY(inside.width() > 200 && inside.height() > 200);
        const QImage covered = image.copy(inside);
        QCOMPARE(Scenes::countColour(covered, QColor(0xFF, 0, 0), 40), 0);
        QCOMPARE(Scenes::countColour(covered, QColor(0, 0xFF, 0), 40), 0);
    }

    // Each form button shows a ring while the keyboard is on it.
    void buttonsShouldShowAFocusRing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QColor>("ring");

        // The number of tabs is the button's place in the focus order, counted from a window where
        // no Tab has been pressed yet. The accent button expects a different ring colour from the
        // other two.
        QTest::newRow("ghost") << u"ghost"_s << 1 << QColor(0xFF, 0xB0, 0x67);
        QTest::newRow("solid") << u"solid"_s << 2 << QColor(0xFF, 0xB0, 0x67);
        QTest::newRow("accent") << u"accent"_s << 3 << QColor(0xF1, 0xF2, 0xF6);
    }
    void buttonsShouldShowAFocusRing()
    {
        QFETCH(QString, name);
        QFETCH(int, tabs);
        QFETCH(QColor, ring);
        Scene scene(u"FocusRings.qml"_s, { 420, 80 });
        QVERIFY(scene.show());
        scene.window()->requestActivate();
        // An item has active focus only while its window is active, so the key presses have to
        // wait for the activation.
        QVERIFY(QTest::qWaitForWindowActive(scene.window(), windowSystemWaitMs));
        auto *button = scene.find<QQuickItem>(name);
        QVERIFY(button);
        // Three points are added on each side so that a ring drawn outside the button's edge is
        // counted too.
        const QRect area = button->mapRectToScene(QRectF(-3, -3, button->width() + 6, button->height() + 6)).toRect();
        // The button or its label may already contain pixels close to the ring colour, so the
        // count without focus serves as the baseline.
        const int before = Scenes::countColour(scene.grab(u"focus-ring-none"_s).copy(area), ring, 16);

        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(scene.window(), Qt::Key_Tab);
        QVERIFY(button->hasActiveFocus());
        // visualFocus is true only when the focus came by keyboard, so this fails if the button
        // was focused in another way.
        QVERIFY(button->property("visualFocus").toBool());
        const int after = Scenes::countColour(scene.grab(u"focus-ring-"_s + name).copy(area), ring, 16);
        // At least a line of ring colour round the button more than without the focus.
        QVERIFY2(after >= before + 2 * (button->width() + button->height()),
            qPrintable(u"%1 -> %2"_s.arg(before).arg(after)));
    }
};

} // namespace tst_formcontrols

QTEST_MAIN(tst_formcontrols::FormControlsTest)
#include "tst_formcontrols.moc"
