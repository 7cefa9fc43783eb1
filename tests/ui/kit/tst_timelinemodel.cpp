/*
 * Checks how TimelineModel turns a list of items and a time window into block positions, columns
 * and hour lines, and how often it lays them out again. The first test sets scale and window
 * before the items, then reads one row through its roles. The second drives the model held by a
 * QML scene and counts its layoutChanged signals.
 */
#include "Scene.h"
#include "kit/TimelineModel.h"

#include <QSignalSpy>
#include <QTimeZone>

using namespace Qt::StringLiterals;
namespace tst_timelinemodel {

using Scenes::Scene;

namespace {

// A clock time such as "08:00" on one fixed day, in UTC so that the machine's time zone cannot
// shift a position.
QDateTime at(const QString &clock)
{
    return QDateTime(QDate(2024, 3, 4), QTime::fromString(clock, u"HH:mm"_s), QTimeZone::utc());
}

QVariantMap item(const QString &id, const QString &start, int minutes, const QString &category = u"focus"_s)
{
    // The model takes the duration in seconds: 90 minutes go in as 5400.
    return { { u"id"_s, id }, { u"title"_s, id }, { u"category"_s, category }, { u"start"_s, at(start) },
        { u"duration"_s, minutes * 60 } };
}

QVariant role(const TimelineModel &model, int row, const QByteArray &name)
{
    // The name must be one of roleNames(): for an unknown one key() returns 0, which is
    // Qt::DisplayRole.
    return model.data(model.index(row), model.roleNames().key(name));
}

} // namespace

class TimelineModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldGiveEachItemItsPlaceAndColumn_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("columnCount");
        QTest::addColumn<bool>("inWindow");

        // Window 08:00-12:00, 60 points an hour, 24 at least: A 09:00-10:00, B 09:30-10:30,
        // C 11:00-11:05 (stretched to 24), D 06:00-07:00 outside.
        QTest::newRow("first of a pair") << 0 << 60.0 << 60.0 << 0 << 2 << true;
        QTest::newRow("second of a pair") << 1 << 90.0 << 60.0 << 1 << 2 << true;
        QTest::newRow("stretched short item") << 2 << 180.0 << 24.0 << 0 << 1 << true;
        QTest::newRow("outside the window") << 3 << -120.0 << 60.0 << 0 << 1 << false;
    }

    void shouldGiveEachItemItsPlaceAndColumn()
    {
        QFETCH(int, row);
        QFETCH(double, top);
        QFETCH(double, height);
        QFETCH(int, column);
        QFETCH(int, columnCount);
        QFETCH(bool, inWindow);
        TimelineModel model;
        model.setHourHeight(60);
        model.setMinSpan(24);
        model.setWindowStart(at(u"08:00"_s));
        model.setWindowEnd(at(u"12:00"_s));

        model.setItems({ item(u"A"_s, u"09:00"_s, 60), item(u"B"_s, u"09:30"_s, 60), item(u"C"_s, u"11:00"_s, 5),
            item(u"D"_s, u"06:00"_s, 60) });

        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(role(model, row, "blockTop").toDouble(), top);
        QCOMPARE(role(model, row, "blockHeight").toDouble(), height);
        QCOMPARE(role(model, row, "column").toInt(), column);
        QCOMPARE(role(model, row, "columnCount").toInt(), columnCount);
        QCOMPARE(role(model, row, "inWindow").toBool(), inWindow);
        // Stretching C from 5 to 24 points pushes what follows down by 19: the four hours take 240
        // + 19 = 259, and 11:05 lies at 185 + 19 = 204.
        QCOMPARE(model.contentHeight(), 259.0);
        // Both ends of the window get a line: 08:00 to 12:00 makes five.
        QCOMPARE(model.hourLines().size(), 5);
        QCOMPARE(model.yAt(at(u"11:05"_s)), 204.0);
    }

    // One layout for each window edge and one for the items make three; showing and grabbing the
    // scene must add none.
    void shouldLayOutOncePerChange()
    {
        Scene scene(u"Timeline.qml"_s, { 360, 400 });
        auto *model = scene.root()->property("model").value<TimelineModel *>();
        QSignalSpy relaid(model, &TimelineModel::layoutChanged);

        model->setProperty("windowStart", at(u"08:00"_s));
        model->setProperty("windowEnd", at(u"13:00"_s));
        model->setItems({ item(u"Tiefe Arbeit"_s, u"08:30"_s, 90), item(u"Anruf"_s, u"09:00"_s, 15, u"sales"_s),
            item(u"Laufen"_s, u"11:00"_s, 45, u"body"_s), item(u"Mittag"_s, u"12:00"_s, 5, u"pause"_s) });
        QVERIFY(scene.show());
        scene.grab(u"timeline"_s);

        QCOMPARE(relaid.count(), 3);
        QCOMPARE(model->rowCount(), 4);
    }
};

} // namespace tst_timelinemodel

QTEST_MAIN(tst_timelinemodel::TimelineModelTest)
#include "tst_timelinemodel.moc"
