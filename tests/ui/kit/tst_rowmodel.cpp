/*
 * Fills a RowModel with one list of rows, hands it a second, and checks which signals the second
 * call sends and what the model holds afterwards. Both tests are table-driven: the slot ending in
 * _data lists key lists and expected signals, and Qt Test runs the slot of the same name once for
 * each entry. Recording has to start between the two setRows calls, or the signals of the first
 * fill would be counted too. A QAbstractItemModelTester watches the model through both calls.
 */
#include "kit/RowModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_rowmodel {

namespace {

// Runs of rows, first and last.
using Ranges = QList<QPair<int, int>>;

// Gives all rows the same value, so a second list made with another value differs in every row
// that stayed, not just in its keys.
QList<QVariantHash> rows(const QStringList &keys, int value = 0)
{
    QList<QVariantHash> list;
    for (const QString &key : keys)
        list.append({ { u"key"_s, key }, { u"value"_s, value } });
    return list;
}

} // namespace

class TestRowModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldChangeOnlyWhatChanged_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("resets");
        QTest::newRow("same keys") << QStringList { u"a"_s, u"b"_s } << QStringList { u"a"_s, u"b"_s } << 0 << 0 << 0;
        QTest::newRow("one went") << QStringList { u"a"_s, u"b"_s, u"c"_s } << QStringList { u"a"_s, u"c"_s } << 1 << 0
                                  << 0;
        QTest::newRow("one came") << QStringList { u"a"_s, u"c"_s } << QStringList { u"a"_s, u"b"_s, u"c"_s } << 0 << 1
                                  << 0;
        // The b that stays parts x from y, so they come as two runs at rows 0 and 2, and two
        // insertions are expected.
        QTest::newRow("went and came") << QStringList { u"a"_s, u"b"_s } << QStringList { u"x"_s, u"b"_s, u"y"_s } << 1
                                       << 2 << 0;
        // No key goes or comes here, only the order differs, and that is expected to end in a
        // reset.
        QTest::newRow("swapped") << QStringList { u"a"_s, u"b"_s } << QStringList { u"b"_s, u"a"_s } << 0 << 0 << 1;
        // Even an unchanged list has to reset when a key occurs twice in it.
        QTest::newRow("a key repeated, twice")
            << QStringList { u"a"_s, u"a"_s } << QStringList { u"a"_s, u"a"_s } << 0 << 0 << 1;
    }

    void shouldChangeOnlyWhatChanged()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        QFETCH(int, resets);
        RowModel model({ "value" });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rows(before));
        // The spies count signals, not rows. The numbers in the table fit both, because each run
        // in it is a single row.
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        model.setRows(rows(after, 1));

        QCOMPARE(model.keys(), after);
        QCOMPARE(removals.size(), removed);
        QCOMPARE(insertions.size(), inserted);
        QCOMPARE(reset.size(), resets);
        // Kept and new rows alike must carry the new value. Without a reset, one dataChanged is
        // expected for each kept row: "went and came" ends with 3 rows, 2 of them inserted, which
        // leaves 1 for b.
        for (const QString &key : after)
            QCOMPARE(model.value(key, u"value"_s).toInt(), 1);
        // rows that stayed were updated in place
        if (resets == 0)
            QCOMPARE(changes.size(), int(after.size()) - inserted);
    }

    // A filter over a long list takes or brings whole runs of rows: each run is one signal, and
    // a change scattered over many places is one reset rather than thousands of signals.
    void shouldMoveRunsOfRowsAtOnce_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<Ranges>("removed");
        QTest::addColumn<Ranges>("inserted");
        QTest::addColumn<int>("resets");
        const auto keys = [](const QString &prefix, int first, int count) {
            QStringList list;
            for (int i = first; i < first + count; ++i)
                list.append(prefix + QString::number(i));
            return list;
        };
        const QStringList alpha = keys(u"a"_s, 0, 500);
        const QStringList beta = keys(u"b"_s, 0, 500);
        QTest::newRow("a run went") << QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s } << QStringList { u"a"_s, u"d"_s }
                                    << Ranges { { 1, 2 } } << Ranges {} << 0;
        QTest::newRow("a run came") << QStringList { u"a"_s, u"d"_s } << QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s }
                                    << Ranges {} << Ranges { { 1, 2 } } << 0;
        // The inserted range counts rows after the removal: once x and y are gone, a and b stand
        // at 0 and 1, so v and w land at 2 and 3. Inserting first would report 4 and 5.
        QTest::newRow("runs at both ends")
            << QStringList { u"x"_s, u"y"_s, u"a"_s, u"b"_s } << QStringList { u"a"_s, u"b"_s, u"v"_s, u"w"_s }
            << Ranges { { 0, 1 } } << Ranges { { 2, 3 } } << 0;
        QTest::newRow("one product of two, grouped") << alpha + beta << beta << Ranges { { 0, 499 } } << Ranges {} << 0;
        QTest::newRow("all again, grouped") << beta << alpha + beta << Ranges {} << Ranges { { 0, 499 } } << 0;
        QStringList mixed;
        for (int i = 0; i < 500; ++i)
            mixed << alpha.at(i) << beta.at(i);
        // Alternating keys make every row that goes a run of its own, 500 in all, so one reset is
        // expected in place of 500 removals.
        QTest::newRow("one product of two, mixed") << mixed << beta << Ranges {} << Ranges {} << 1;
        QTest::newRow("all again, mixed") << beta << mixed << Ranges {} << Ranges {} << 1;
    }

    void shouldMoveRunsOfRowsAtOnce()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(Ranges, removed);
        QFETCH(Ranges, inserted);
        QFETCH(int, resets);
        RowModel model({ "value" });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rows(before));
        Ranges removals;
        Ranges insertions;
        // Keeps each signal's first and last row, both inclusive, so the comparison covers how
        // rows were grouped and in which order, not just how many moved.
        connect(&model, &QAbstractItemModel::rowsRemoved, this, [&removals](const QModelIndex &, int first, int last) {
            removals.append({ first, last });
        });
        connect(
            &model, &QAbstractItemModel::rowsInserted, this, [&insertions](const QModelIndex &, int first, int last) {
                insertions.append({ first, last });
            });
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        model.setRows(rows(after, 1));

        QCOMPARE(removals, removed);
        QCOMPARE(insertions, inserted);
        QCOMPARE(reset.size(), resets);
        QCOMPARE(model.keys(), after);
        QCOMPARE(model.count(), int(after.size()));
        // Reads each row by position and by key, so a key still pointing at its row from before
        // the move would show. The key is expected under Qt::UserRole + 1, though the model was
        // given only "value".
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(model.data(model.index(i), Qt::UserRole + 1).toString(), after.at(i));
            QCOMPARE(model.value(after.at(i), u"value"_s).toInt(), 1);
        }
        QVERIFY(!model.value(u"gone"_s, u"value"_s).isValid());
    }
};

} // namespace tst_rowmodel

// No window is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_rowmodel::TestRowModel)
#include "tst_rowmodel.moc"
