// The journal of early unlocks, on real files in a temporary folder.

#include "support/Json.h"
#include "transitions/TransitionJournal.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_transitionjournal {

using Entry = TransitionJournal::Entry;

namespace {

// A missing or unreadable file gives an empty array, so a failed write shows up in the caller's
// comparison with the expected text.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class TransitionJournalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldCreateFolderAndFileWithOneLine();
    void shouldKeepEarlierLinesByteForByte();
    void shouldKeepAReasonOnOneLineAndReadItBack();
    void shouldNeverReplaceAFileItCannotOpen();
    void shouldRefuseAnUnknownKind();

private:
    // One folder serves every test here, so each test uses its own file name; lines from one would
    // otherwise end up in another's comparison.
    QTemporaryDir m_dir;
};

void TransitionJournalTest::shouldCreateFolderAndFileWithOneLine()
{
    // Neither "new" nor "Kolvexa" exists yet, so append has to create both levels before it can
    // open the file.
    const QString path = m_dir.filePath(u"new/Kolvexa/transition-journal.jsonl"_s);
    // 18:05:09.75 in Berlin: whole seconds, in UTC.
    const QDateTime at = QDateTime(QDate(2026, 3, 14), QTime(18, 5, 9, 750), QTimeZone("Europe/Berlin"));

    QCOMPARE(TransitionJournal(path).append({ at, Entry::Kind::Joker, u"Kino"_s, 30 }), std::nullopt);

    // Berlin is at UTC+1 on this date, so 18 h becomes 17 h. The fraction is cut, not rounded:
    // 9.75 s gives 09, where rounding would give 10.
    QCOMPARE(contents(path),
        R"({"at":"2026-03-14T17:05:09Z","kind":"joker","reason":"Kino","minutes":30})"
        "\n"_ba);
}

void TransitionJournalTest::shouldKeepEarlierLinesByteForByte()
{
    const QString path = m_dir.filePath(u"twice.jsonl"_s);
    const TransitionJournal journal(path);
    const QDateTime at = QDateTime(QDate(2026, 3, 14), QTime(18, 0), QTimeZone::utc());
    QVERIFY(!journal.append({ at, Entry::Kind::Emergency, u"Notfall"_s, 60 }));
    // The bytes after the first append are the reference for the check that the second one only
    // adds to the end.
    const QByteArray first = contents(path);

    QVERIFY(!journal.append({ at.addSecs(60), Entry::Kind::Reason, u"Abgabe"_s, 20 }));

    const QByteArray both = contents(path);
    QVERIFY(both.startsWith(first));
    // What follows the first line must be exactly one new line, stamped 18:00 plus 60 s.
    QCOMPARE(both.mid(first.size()),
        R"({"at":"2026-03-14T18:01:00Z","kind":"reason","reason":"Abgabe","minutes":20})"
        "\n"_ba);
}

void TransitionJournalTest::shouldKeepAReasonOnOneLineAndReadItBack()
{
    const QString path = m_dir.filePath(u"escaped.jsonl"_s);
    const Entry entry { QDateTime(QDate(2026, 3, 14), QTime(18, 0, 1, 500), QTimeZone::utc()), Entry::Kind::Reason,
        u"Kunde ruft an:\n\"dringend\" – heute"_s, 15 };

    QVERIFY(!TransitionJournal(path).append(entry));

    const QByteArray text = contents(path);
    // The line break inside the reason has to be written as a JSON escape. A raw one would make
    // the count 2 and split the entry for anyone reading line by line.
    QCOMPARE(text.count('\n'), 1);
    QVERIFY(text.endsWith('\n'));
    const auto read = Json::decode<Entry>(QJsonDocument::fromJson(text).object());
    Entry expected = entry;
    // The entry carries 500 ms, but the file keeps whole seconds, so the expected time is cut to
    // 18:00:01 before the two are compared.
    expected.at = Json::truncatedToSeconds(entry.at);
    QCOMPARE(read.value, expected);
}

void TransitionJournalTest::shouldNeverReplaceAFileItCannotOpen()
{
    // A folder where the file should be: opening it for writing fails, whoever runs the test.
    const QString path = m_dir.filePath(u"blocked.jsonl"_s);
    // The inner folder is the evidence: had append cleared the path to make room for its file,
    // this folder would be gone at the end.
    QVERIFY(QDir().mkpath(path + u"/inside"_s));

    const auto error = TransitionJournal(path).append({ QDateTime::currentDateTimeUtc(), Entry::Kind::Joker, {}, 30 });

    QVERIFY(error);
    QVERIFY(error->contains(path));
    QVERIFY(QFileInfo(path + u"/inside"_s).isDir());
}

void TransitionJournalTest::shouldRefuseAnUnknownKind()
{
    const auto read = Json::decode<Entry>(
        QJsonDocument::fromJson(R"({"at":"2026-03-14T18:00:00Z","kind":"bribe","reason":"","minutes":5})"_ba).object());
    // One unknown kind makes the whole entry fail to decode, rather than falling back to some
    // default kind.
    QVERIFY(!read);
}

} // namespace tst_transitionjournal

QTEST_GUILESS_MAIN(tst_transitionjournal::TransitionJournalTest)
#include "tst_transitionjournal.moc"
