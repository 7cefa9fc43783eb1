#include "Scene.h"
#include "TestPaths.h"
#include "kit/Texts.h"
#include "model/Enums.h"
#include "model/HealthState.h"
#include "settings/SettingsSection.h"
#include "shell/Destination.h"
#include "storage/AttachmentFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace tst_texts {

// Finds the text keys the program's sources name. A key is the string literal (or the literals
// of a choice such as `done ? u"a"_s : u"b"_s`) in the key argument of a lookup, wherever the
// call is and however it is spread over lines; comments are left out. A literal that another
// value is appended to is a prefix: its keys are listed from the values it can meet.
namespace KeyScan {

// The lookups and the table each reads. `text` is how core reaches table "UI" through
// `UiTexts::text`; in the planner it is the planner's `TextLookup`, which the application wires
// to table "Core". `lookup` names its table in its first argument and its key in the second.
const QMap<QString, QString> tableOfCall { { u"L"_s, u"UI"_s }, { u"LS"_s, u"Settings"_s },
    { u"LO"_s, u"Onboarding"_s }, { u"LW"_s, u"Weather"_s }, { u"R"_s, u"Review"_s }, { u"LE"_s, u"Engines"_s },
    { u"LH"_s, u"Handoffs"_s }, { u"text"_s, u"UI"_s } };

// One key per way of naming one: a QML lookup, a choice of keys, core's texts, the planner's
// texts and a tool window's title.
const QList<std::pair<QString, QString>> witnesses { { u"UI"_s, u"day.replan"_s }, { u"UI"_s, u"action.reopen"_s },
    { u"UI"_s, u"action.doneLabel"_s }, { u"UI"_s, u"replan.placed"_s }, { u"Core"_s, u"health.lightSuffix"_s },
    { u"Settings"_s, u"settings.updates.title"_s }, { u"Engines"_s, u"engines.start.go"_s },
    { u"Handoffs"_s, u"handoffs.session.writing"_s } };

template<typename E> QStringList rawValues()
{
    QStringList values;
    for (const E value : Json::allCases<E>())
        values.append(Json::rawValue(value));
    return values;
}

// Per table and prefix, every value a prefix is completed with.
QMap<QString, QMap<QString, QStringList>> builtKeys()
{
    QStringList weekdays; // Sunday = 1 … Saturday = 7, as the calendar counts them
    for (int day = 1; day <= 7; ++day)
        weekdays.append(QString::number(day));
    return { { u"UI"_s,
                 { { u"source."_s, rawValues<ItemSource>() }, { u"category."_s, rawValues<Category>() },
                     { u"pane."_s, rawValues<DayView::Destination>() },
                     { u"health.answer."_s, rawValues<HealthAnswer>() },
                     { u"settings.section."_s, rawValues<SettingsSection>() },
                     // The time states the segment bar is handed as text; they have no raw values in C++.
                     { u"segment.state."_s, { u"done"_s, u"now"_s, u"upcoming"_s, u"overdue"_s, u"past"_s } },
                     // Why an attachment was refused, as AttachmentActions names it to the card.
                     { u"attachment.refused."_s, { u"notFile"_s, u"tooLarge"_s } },
                     // A goal's pace on its road, named in the progress card's model.
                     { u"roadmap.pace."_s,
                         { u"open"_s, u"ahead"_s, u"onTrack"_s, u"behind"_s, u"overdue"_s, u"done"_s } } } },
        { u"Settings"_s, { { u"weekday.short."_s, weekdays }, { u"checkin.energy."_s, rawValues<Energy>() } } } };
}

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Just past the string or character literal opening at `start`. A raw string runs to its own
// closing delimiter; any other literal ends at its quote or, unterminated, at the line's end.
qsizetype literalEnd(const QString &s, qsizetype start)
{
    const QChar quote = s.at(start);
    if (quote == u'"' && start > 0 && s.at(start - 1) == u'R') {
        const qsizetype open = s.indexOf(u'(', start);
        if (open > start) {
            const QString closing = u')' + s.mid(start + 1, open - start - 1) + u'"';
            const qsizetype end = s.indexOf(closing, open);
            return end < 0 ? s.size() : end + closing.size();
        }
    }
    qsizetype i = start + 1;
    while (i < s.size() && s.at(i) != quote && s.at(i) != u'\n')
        i += s.at(i) == u'\\' ? 2 : 1;
    return std::min(i + 1, s.size());
}

// A source with its comments blanked out, and beside it the same text with also the insides of
// its literals blanked: calls are looked for in the latter, so that nothing written inside a
// string is taken for a call. A literal in a wrapper such as QStringLiteral("…") stands bare.
struct Blanked
{
    QString source;
    QString code;
};

Blanked blanked(const QString &text)
{
    static const QRegularExpression wrapped(
        u"\\b(?:QStringLiteral|QLatin1StringView|QLatin1String)\\(\\s*(\"(?:[^\"\\\\\\n]|\\\\.)*\")\\s*\\)"_s);
    Blanked b { text, text };
    const auto blank = [](QString &s, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            if (s.at(i) != u'\n')
                s[i] = u' ';
    };
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i) == u'"' || text.at(i) == u'\'') {
            const qsizetype end = literalEnd(text, i);
            blank(b.code, i + 1, end - 1);
            i = end;
        } else if (text.at(i) == u'/' && i + 1 < text.size() && (text.at(i + 1) == u'/' || text.at(i + 1) == u'*')) {
            const bool line = text.at(i + 1) == u'/';
            const qsizetype close = line ? text.indexOf(u'\n', i) : text.indexOf(u"*/"_s, i + 2);
            const qsizetype end = close < 0 ? text.size() : (line ? close : close + 2);
            blank(b.source, i, end);
            blank(b.code, i, end);
            i = end;
        } else {
            ++i;
        }
    }
    for (const auto &match : wrapped.globalMatch(b.code)) {
        const QString literal = b.source.mid(match.capturedStart(1), match.capturedLength(1));
        blank(b.source, match.capturedStart(), match.capturedEnd());
        blank(b.code, match.capturedStart(), match.capturedEnd());
        b.source.replace(match.capturedStart(), literal.size(), literal);
        b.code[match.capturedStart()] = u'"';
        b.code[match.capturedStart() + literal.size() - 1] = u'"';
    }
    return b;
}

// The first `count` arguments, as written, of the call whose parenthesis opens at `open`.
QStringList arguments(const QString &s, qsizetype open, int count)
{
    QStringList found;
    int depth = 0;
    qsizetype start = open + 1;
    for (qsizetype i = open + 1; i < s.size() && found.size() < count;) {
        const QChar c = s.at(i);
        if (c == u'"' || c == u'\'') {
            i = literalEnd(s, i);
            continue;
        }
        if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if ((c == u')' || c == u']' || c == u'}') && depth-- == 0) {
            found.append(s.mid(start, i - start));
            break;
        } else if (c == u',' && depth == 0) {
            found.append(s.mid(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    return found;
}

struct Literal
{
    QString text;
    bool prefix = false;
};

// The string literals of an argument outside nested calls (those are lookups of their own or
// values): one for a plain key, several for a choice of keys. A literal that ends in a dot or
// has something appended is a prefix.
QList<Literal> literals(const QString &argument)
{
    QList<Literal> found;
    int depth = 0;
    for (qsizetype i = 0; i < argument.size();) {
        const QChar c = argument.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype end = literalEnd(argument, i);
            if (depth == 0 && end - i > 2) {
                Literal literal { argument.mid(i + 1, end - i - 2) };
                qsizetype next = end;
                while (next < argument.size() && (isIdentifierChar(argument.at(next)) || argument.at(next).isSpace()))
                    ++next; // the literal's suffix, as in _s
                literal.prefix = literal.text.endsWith(u'.') || (next < argument.size() && argument.at(next) == u'+');
                found.append(literal);
            }
            i = end;
            continue;
        }
        if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if (c == u')' || c == u']' || c == u'}')
            --depth;
        ++i;
    }
    return found;
}

struct Found
{
    QMap<QString, QSet<QString>> keys; // per table
    QMap<QString, QSet<QString>> prefixes; // per table
};

// Every file under `root`, whatever its kind.
Found scan(const QString &root)
{
    static const QRegularExpression call(u"\\b(L|LS|LO|LW|R|LE|LH|text|lookup)\\s*\\("_s);
    Found found;
    QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const bool planner = path.contains(u"/core/planner/"_s);
        const auto [source, code] = blanked(QString::fromUtf8(file.readAll()));
        for (const auto &match : call.globalMatch(code)) {
            const QString name = match.captured(1);
            const QStringList given = arguments(source, match.capturedEnd() - 1, name == u"lookup"_s ? 2 : 1);
            QString table = planner && name == u"text"_s ? u"Core"_s : tableOfCall.value(name);
            if (name == u"lookup"_s) {
                const QList<Literal> tables = given.isEmpty() ? QList<Literal>() : literals(given.first());
                if (given.size() < 2 || tables.size() != 1)
                    continue; // a table chosen at run time: a forwarding helper
                table = tables.first().text;
            }
            if (given.isEmpty())
                continue;
            for (const Literal &literal : literals(given.last()))
                (literal.prefix ? found.prefixes : found.keys)[table].insert(literal.text);
        }
    }
    return found;
}

} // namespace KeyScan

class TextsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Texts> m_texts;
    Texts &texts() { return *m_texts; }

private Q_SLOTS:
    void init()
    {
        m_texts = std::make_unique<Texts>(QLocale(u"de_DE"_s));
        texts().setLanguage(u"de"_s);
    }

    void shouldShowTheKeyForAMissingEntry()
    {
        QCOMPARE(texts().L(u"no.such.key"_s), u"no.such.key"_s);
        QCOMPARE(texts().LS(u"no.such.key"_s, { 3 }), u"no.such.key"_s);
        QCOMPARE(texts().lookup(u"Nonexistent"_s, u"duration.minutes"_s), u"duration.minutes"_s);
    }

    void shouldShowTheGermanDefaultForAMissingEntry()
    {
        QCOMPARE(texts().lookup(u"UI"_s, u"no.such.key"_s, {}, u"Ersatz"_s), u"Ersatz"_s);
        texts().setLanguage(u"en"_s);
        QCOMPARE(texts().lookup(u"UI"_s, u"no.such.key"_s, {}, u"Ersatz"_s), u"Ersatz"_s);
    }

    void shouldUseTheTextUnformattedWithoutArguments() { QCOMPARE(texts().LS(u"duration.minutes"_s), u"%lld Min."_s); }

    // A count of one reads in the singular wherever the table has the singular; the noun goes
    // with the last count, and QML's whole-number doubles count as well.
    void shouldReadACountOfOneInTheSingular_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("expected");
        const QString settings = u"Settings"_s;
        const QString engines = u"Engines"_s;
        const QString preview = u"checkin.preview.changed"_s;
        const QString done = u"engines.feierabend.done %lld %lld"_s;
        QTest::newRow("de one block") << "de" << settings << preview << QVariantList { 1 } << "1 Block ändert sich.";
        QTest::newRow("de two blocks") << "de" << settings << preview << QVariantList { 2 } << "2 Blöcke ändern sich.";
        QTest::newRow("en one block") << "en" << settings << preview << QVariantList { 1 } << "1 block changes.";
        QTest::newRow("en no block") << "en" << settings << preview << QVariantList { 0 } << "0 blocks change.";
        QTest::newRow("en from QML") << "en" << settings << preview << QVariantList { 1.0 } << "1 block changes.";
        QTest::newRow("de one of four") << "de" << engines << done << QVariantList { 1, 4 }
                                        << "1 von 4 Blöcken erledigt";
        QTest::newRow("de none of one") << "de" << engines << done << QVariantList { 0, 1 } << "0 von 1 Block erledigt";
        QTest::newRow("en one task placed")
            << "en" << u"UI"_s << u"replan.placed"_s << QVariantList { 1 } << "Placed 1 task";
    }
    void shouldReadACountOfOneInTheSingular()
    {
        QFETCH(QString, language);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, expected);
        texts().setLanguage(language);
        QCOMPARE(texts().lookup(table, key, arguments), expected);
    }

    // The refusal names the limit in the unit it is counted in.
    void shouldNameTheAttachmentLimitInMebibytes()
    {
        const QString limit = QString::number(AttachmentFiles::maxCopyBytes / (1024 * 1024)) + u" MiB"_s;
        for (const QString &language : Texts::languages()) {
            texts().setLanguage(language);
            QVERIFY2(texts().L(u"attachment.refused.tooLarge"_s, { u"a.pdf"_s }).contains(limit), qPrintable(language));
        }
    }

    void shouldFormatNumbersInTheLanguagesLocale_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");

        QTest::newRow("German") << "de"
                                << "1,5 Std.";
        QTest::newRow("English") << "en"
                                 << "1.5 Std.";
    }

    void shouldFormatNumbersInTheLanguagesLocale()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);

        texts().setLanguage(language);

        QCOMPARE(texts().lookup(u"UI"_s, u"no.such.key"_s, { 1.5 }, u"%.1f Std."_s), expected);
    }

    void shouldWriteDurationsInWholeMinutes_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");

        QTest::newRow("nothing") << 0.0 << "0 Min."
                                 << "0 min";
        QTest::newRow("under half a minute") << 29.0 << "0 Min."
                                             << "0 min";
        QTest::newRow("half a minute rounds up") << 30.0 << "1 Min."
                                                 << "1 min";
        QTest::newRow("59 minutes") << 3540.0 << "59 Min."
                                    << "59 min";
        QTest::newRow("one hour") << 3600.0 << "1 Std."
                                  << "1 h";
        QTest::newRow("hour and a half") << 5400.0 << "1 Std. 30 Min."
                                         << "1 h 30 min";
        QTest::newRow("119.5 minutes are two hours") << 7170.0 << "2 Std."
                                                     << "2 h";
        QTest::newRow("negative stays minutes") << -120.0 << "-2 Min."
                                                << "-2 min";
    }

    void shouldWriteDurationsInWholeMinutes()
    {
        QFETCH(double, seconds);
        QFETCH(QString, german);
        QFETCH(QString, english);

        QCOMPARE(texts().durationText(seconds), german);
        texts().setLanguage(u"en"_s);
        QCOMPARE(texts().durationText(seconds), english);
    }

    void shouldFollowTheSystemLanguageWhenAsked_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");

        QTest::newRow("English system") << "en_GB"
                                        << "en"
                                        << "en_GB";
        QTest::newRow("Austrian system") << "de_AT"
                                         << "de"
                                         << "de_AT";
        QTest::newRow("French system falls back to German") << "fr_FR"
                                                            << "de"
                                                            << "de_DE";
    }

    void shouldFollowTheSystemLanguageWhenAsked()
    {
        QFETCH(QString, system);
        QFETCH(QString, language);
        QFETCH(QString, locale);

        m_texts = std::make_unique<Texts>(QLocale(system));
        texts().setLanguage(u"system"_s);

        QCOMPARE(texts().effectiveLanguage(), language);
        QCOMPARE(texts().locale().name(), locale);
    }

    void shouldRelabelViewsWhenTheLanguageChanges()
    {
        Scenes::Scene scene(u"LanguageLabel.qml"_s);
        auto *label = scene.find<QObject>(u"label"_s);
        QCOMPARE(label->property("text").toString(), u"Mo"_s);

        scene.texts().setLanguage(u"en"_s);

        QCOMPARE(label->property("text").toString(), u"Mon"_s);
    }

    // Each engine binds to the texts its composition root handed over; a second engine in the
    // same process keeps its own language.
    void shouldKeepTheTextsOfEachEngineApart()
    {
        Scenes::Scene german(u"LanguageLabel.qml"_s);
        Scenes::Scene english(u"LanguageLabel.qml"_s);

        english.texts().setLanguage(u"en"_s);

        QCOMPARE(german.find<QObject>(u"label"_s)->property("text").toString(), u"Mo"_s);
        QCOMPARE(english.find<QObject>(u"label"_s)->property("text").toString(), u"Mon"_s);
    }

    // Every text key the program names anywhere in its sources, in C++ and QML, must exist in
    // every language: one row per table and key.
    void shouldHaveEveryKeyInEveryLanguage_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");

        const KeyScan::Found found = KeyScan::scan(testPath(KOLVEXA_SOURCE_DIR "/src"));
        // One key of each way of naming a key, so that a scan that stops seeing one of them fails.
        for (const auto &[table, key] : KeyScan::witnesses)
            QVERIFY2(found.keys.value(table).contains(key), qPrintable(u"the scan misses %1 %2"_s.arg(table, key)));
        const QMap<QString, QMap<QString, QStringList>> built = KeyScan::builtKeys();
        for (auto prefixes = found.prefixes.cbegin(); prefixes != found.prefixes.cend(); ++prefixes)
            for (const QString &prefix : prefixes.value())
                QVERIFY2(built.value(prefixes.key()).contains(prefix),
                    qPrintable(u"keys of %1 are built from \"%2\": list its values in builtKeys()"_s.arg(
                        prefixes.key(), prefix)));

        QMap<QString, QSet<QString>> keys = found.keys;
        for (auto table = built.cbegin(); table != built.cend(); ++table)
            for (auto prefix = table->cbegin(); prefix != table->cend(); ++prefix)
                for (const QString &value : prefix.value())
                    keys[table.key()].insert(prefix.key() + value);
        for (auto table = keys.cbegin(); table != keys.cend(); ++table) {
            QStringList sorted = table->values();
            sorted.sort();
            for (const QString &key : std::as_const(sorted))
                QTest::addRow("%s %s", qPrintable(table.key()), qPrintable(key)) << table.key() << key;
        }
    }

    void shouldHaveEveryKeyInEveryLanguage()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);

        for (const QString &language : Texts::languages())
            QVERIFY2(Texts::table(language, table).value(key).isString(),
                qPrintable(u"%1/%2.json lacks %3"_s.arg(language, table, key)));
    }

    // The pane names are the navigation's: one per destination of the day window, and no text
    // for a pane that does not exist.
    void shouldNameOnlyThePanesThereAre()
    {
        QSet<QString> panes;
        for (const QString &destination : KeyScan::rawValues<DayView::Destination>())
            panes.insert(u"pane."_s + destination);
        for (const QString &language : Texts::languages()) {
            const QStringList keys = Texts::table(language, u"UI"_s).keys();
            for (const QString &key : keys)
                if (key.startsWith(u"pane."_s))
                    QVERIFY2(panes.contains(key), qPrintable(u"%1/UI.json names no pane: %2"_s.arg(language, key)));
        }
    }

    void shouldKnowTheSameKeysInEveryLanguage()
    {
        for (const QString &table : Texts::tables()) {
            const QStringList german = Texts::table(u"de"_s, table).keys();
            for (const QString &language : Texts::languages()) {
                const QJsonObject object = Texts::table(language, table);
                QVERIFY2(object.keys() == german, qPrintable(u"%1/%2.json differs from German"_s.arg(language, table)));
                for (auto value = object.begin(); value != object.end(); ++value)
                    QVERIFY2(value->isString() && !value->toString().isEmpty(),
                        qPrintable(u"%1/%2.json: %3 is no text"_s.arg(language, table, value.key())));
            }
        }
    }
};

} // namespace tst_texts

QTEST_MAIN(tst_texts::TextsTest)
#include "tst_texts.moc"
