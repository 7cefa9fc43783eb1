#include "kit/RowModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_rowmodel {

namespace {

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
        QTest::newRow("went and came") << QStringList { u"a"_s, u"b"_s } << QStringList { u"x"_s, u"b"_s, u"y"_s } << 1
                                       << 2 << 0;
        QTest::newRow("swapped") << QStringList { u"a"_s, u"b"_s } << QStringList { u"b"_s, u"a"_s } << 0 << 0 << 1;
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
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        model.setRows(rows(after, 1));

        QCOMPARE(model.keys(), after);
        QCOMPARE(removals.size(), removed);
        QCOMPARE(insertions.size(), inserted);
        QCOMPARE(reset.size(), resets);
        for (const QString &key : after)
            QCOMPARE(model.value(key, u"value"_s).toInt(), 1);
        // rows that stayed were updated in place
        if (resets == 0)
            QCOMPARE(changes.size(), int(after.size()) - inserted);
    }
};

} // namespace tst_rowmodel

QTEST_GUILESS_MAIN(tst_rowmodel::TestRowModel)
#include "tst_rowmodel.moc"
