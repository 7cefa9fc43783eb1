// Handing the process's file pages back to the kernel: which mappings qualify, and, with a real
// file on disk, that its pages leave memory and come back unchanged when read, while a private
// copy the process wrote to keeps what it wrote.

#include "system/ResidentPages.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace tst_residentpages {

namespace {

using Ranges = QList<ResidentPages::Range>;

size_t pageSize()
{
    return size_t(::sysconf(_SC_PAGESIZE));
}

// How many pages of a mapping are in memory.
int residentPages(const uchar *address, size_t size)
{
    std::vector<unsigned char> pages((size + pageSize() - 1) / pageSize());
    if (::mincore(const_cast<uchar *>(address), size, pages.data()) != 0)
        return -1;
    return int(std::count_if(pages.begin(), pages.end(), [](unsigned char page) { return page & 1; }));
}

} // namespace

class TestResidentPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldListOnlyMappingsOfFilesTheProcessCannotWrite_data()
    {
        QTest::addColumn<QByteArray>("maps");
        QTest::addColumn<Ranges>("expected");
        const Ranges code { { 0x7f10, 0x7f20 } };
        QTest::newRow("library code") << "7f10-7f20 r-xp 00001000 08:01 1234 /usr/lib/libQt6Core.so.6\n"_ba << code;
        QTest::newRow("read-only data") << "7f10-7f20 r--p 00000000 08:01 1234 /usr/lib/libQt6Core.so.6"_ba << code;
        QTest::newRow("a path with spaces") << "7f10-7f20 r--s 00000000 08:01 99 /home/a b/Font.ttf"_ba << code;
        QTest::newRow("a replaced file") << "7f10-7f20 r-xp 00000000 08:01 77 /opt/k/kolvexa (deleted)"_ba << code;
        QTest::newRow("writable data") << "7f10-7f20 rw-p 00020000 08:01 1234 /usr/lib/libQt6Core.so.6"_ba << Ranges();
        QTest::newRow("anonymous") << "7f10-7f20 rw-p 00000000 00:00 0"_ba << Ranges();
        QTest::newRow("a guard") << "7f10-7f20 ---p 00000000 00:00 0"_ba << Ranges();
        QTest::newRow("the vdso") << "7f10-7f20 r-xp 00000000 00:00 0 [vdso]"_ba << Ranges();
        QTest::newRow("garbage") << "no maps here\n\n7f10 r--p 0 08:01 5 /x\nzz-7f20 r--p 0 08:01 5 /x"_ba << Ranges();
        QTest::newRow("an empty range") << "7f20-7f10 r--p 00000000 08:01 5 /x"_ba << Ranges();
        QTest::newRow("several")
            << "10-20 r-xp 0 08:01 5 /a\n20-30 rw-p 0 08:01 5 /a\n30-40 rw-p 0 00:00 0\n40-50 r--p 0 08:01 6 /b\n"_ba
            << Ranges { { 0x10, 0x20 }, { 0x40, 0x50 } };
    }

    void shouldListOnlyMappingsOfFilesTheProcessCannotWrite()
    {
        QFETCH(QByteArray, maps);
        QFETCH(Ranges, expected);
        QCOMPARE(ResidentPages::fileRanges(maps), expected);
    }

    void shouldDropFilePagesAndReadThemBackUnchanged()
    {
        // Beside the test program, on the disk of the build: a page of a memory file system has
        // nowhere to go.
        QTemporaryDir folder(QCoreApplication::applicationDirPath() + u"/residentpages-XXXXXX"_s);
        QVERIFY(folder.isValid());
        struct statfs system
        {
        };
        QCOMPARE(::statfs(qPrintable(folder.path()), &system), 0);
        if (system.f_type == TMPFS_MAGIC || system.f_type == RAMFS_MAGIC)
            QSKIP("the build folder is in memory");

        QByteArray written(qsizetype(pageSize() * 32), Qt::Uninitialized);
        for (qsizetype index = 0; index < written.size(); ++index)
            written[index] = char(index * 7 % 251);
        QFile file(folder.filePath(u"pages"_s));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // A page at a time: one large write may land in a single large folio of the page cache,
        // which the kernel does not page out while a private copy of one of its pages is mapped.
        for (qsizetype offset = 0; offset < written.size(); offset += qsizetype(pageSize()))
            QCOMPARE(file.write(written.sliced(offset, qsizetype(pageSize()))), qint64(pageSize()));
        QVERIFY(file.flush());
        // Dirty pages would have to be written back first, which paging out does not wait for.
        QCOMPARE(::fsync(file.handle()), 0);
        file.close();

        // Opened for reading, the plain mapping is read-only; the private one is a copy to write.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const uchar *readOnly = file.map(0, written.size());
        uchar *changed = file.map(0, written.size(), QFileDevice::MapPrivateOption);
        QVERIFY(readOnly && changed);
        const auto contents = [&written](const uchar *mapped) {
            return QByteArray(reinterpret_cast<const char *>(mapped), written.size());
        };
        QCOMPARE(contents(readOnly), written);
        changed[0] = 'k';
        QCOMPARE(residentPages(readOnly, size_t(written.size())), 32);

        const std::optional<qint64> advised = ResidentPages::releaseFilePages();
        if (!advised)
            QSKIP("this kernel cannot page out on request");
        QVERIFY(*advised >= qint64(written.size()));
        QCOMPARE(residentPages(readOnly, size_t(written.size())), 0);
        QCOMPARE(contents(readOnly), written);
        QCOMPARE(changed[0], uchar('k'));
        QCOMPARE(contents(changed).sliced(1), written.sliced(1));
    }
};

} // namespace tst_residentpages

QTEST_GUILESS_MAIN(tst_residentpages::TestResidentPages)
#include "tst_residentpages.moc"
