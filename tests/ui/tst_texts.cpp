/*
 * Checks the text lookup in German and English: fallbacks for missing entries, number formatting,
 * durations, the choice of language and live relabelling of a view. The tests work on one shared
 * Texts instance, so a language set by one would carry over if the setup before each run did not
 * put German back. Most tests set a language, ask for a text and compare it with the literal
 * result. The last one instead scans the UI sources for key literals and holds them against the
 * language tables.
 */
#include "Scene.h"
#include "kit/Texts.h"

#include <QDirIterator>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin registers itself only if something refers to it; this macro is
// that reference.
Q_IMPORT_QML_PLUGIN(KolvexaPlugin)

using namespace Qt::StringLiterals;

class TextsTest : public QObject
{
    Q_OBJECT

private:
    Texts &texts() { return *Texts::instance(); }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so a row that
    // ends in English does not affect the next.
    void init()
    {
        texts().setSystemLocaleForTesting(QLocale(u"de_DE"_s));
        texts().setLanguage(u"de"_s);
    }

    void shouldShowTheKeyForAMissingEntry()
    {
        QCOMPARE(texts().L(u"no.such.key"_s), u"no.such.key"_s);
        QCOMPARE(texts().LS(u"no.such.key"_s, { 3 }), u"no.such.key"_s);
        // The key itself exists in the Settings table, as the test for unformatted text shows, so
        // the miss here is down to the table name alone.
        QCOMPARE(texts().lookup(u"Nonexistent"_s, u"duration.minutes"_s), u"duration.minutes"_s);
    }

    void shouldShowTheGermanDefaultForAMissingEntry()
    {
        // The empty braces are the format arguments; the last parameter is the default text, which
        // wins over showing the key.
        QCOMPARE(texts().lookup(u"UI"_s, u"no.such.key"_s, {}, u"Ersatz"_s), u"Ersatz"_s);
        texts().setLanguage(u"en"_s);
        QCOMPARE(texts().lookup(u"UI"_s, u"no.such.key"_s, {}, u"Ersatz"_s), u"Ersatz"_s);
    }

    // The placeholder stays in the text as it is, because formatting takes place only when
    // arguments are given.
    void shouldUseTheTextUnformattedWithoutArguments() { QCOMPARE(texts().LS(u"duration.minutes"_s), u"%lld Min."_s); }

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

        // The key is missing on purpose: the default then serves as the format, so only the
        // decimal separator can differ between the rows. 1.5 through %.1f gives "1,5" in German
        // and "1.5" in English.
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
        // The rounding boundary: 29 / 60 is about 0.48 and gives 0, while 30 / 60 is exactly 0.5
        // and gives 1.
        QTest::newRow("half a minute rounds up") << 30.0 << "1 Min."
                                                 << "1 min";
        QTest::newRow("59 minutes") << 3540.0 << "59 Min."
                                    << "59 min";
        QTest::newRow("one hour") << 3600.0 << "1 Std."
                                  << "1 h";
        QTest::newRow("hour and a half") << 5400.0 << "1 Std. 30 Min."
                                         << "1 h 30 min";
        // Rounding has to come before the split into hours: 7170 / 60 = 119.5 becomes 120 minutes,
        // hence 2 hours with the zero minutes left out. Splitting first would leave 1 hour and
        // 59.5 minutes, which rounds to 60.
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
        // The language is reduced to "de", but the locale keeps the system's region.
        QTest::newRow("Austrian system") << "de_AT"
                                         << "de"
                                         << "de_AT";
        // The locale falls back together with the language, so German texts are not paired with
        // French number formats.
        QTest::newRow("French system falls back to German") << "fr_FR"
                                                            << "de"
                                                            << "de_DE";
    }

    void shouldFollowTheSystemLanguageWhenAsked()
    {
        QFETCH(QString, system);
        QFETCH(QString, language);
        QFETCH(QString, locale);

        texts().setSystemLocaleForTesting(QLocale(system));
        texts().setLanguage(u"system"_s);

        QCOMPARE(texts().effectiveLanguage(), language);
        QCOMPARE(texts().locale().name(), locale);
    }

    void shouldRelabelViewsWhenTheLanguageChanges()
    {
        // The scene is built while German is active, so the later English label can only come from
        // an update of the existing view.
        Scenes::Scene scene(u"LanguageLabel.qml"_s);
        auto *label = scene.find<QObject>(u"label"_s);
        QCOMPARE(label->property("text").toString(), u"Mo"_s);

        texts().setLanguage(u"en"_s);

        // Compared without waiting for the event loop, so the change must reach the binding within
        // setLanguage.
        QCOMPARE(label->property("text").toString(), u"Mon"_s);
    }

    // Every key a view or controller names must exist in every language, and the languages must
    // know the same keys.
    void shouldHaveEveryKeyInEveryLanguage()
    {
        // Maps the function called in the source to the table it reads; a new lookup function
        // needs an entry here and in the pattern below.
        const QMap<QString, QString> tableOf { { u"L"_s, u"UI"_s }, { u"LS"_s, u"Settings"_s },
            { u"LO"_s, u"Onboarding"_s }, { u"LW"_s, u"Weather"_s }, { u"R"_s, u"Review"_s } };
        // Keys that views build from a prefix and a value.
        QMultiMap<QString, QString> used { { u"UI"_s, u"segment.state.done"_s }, { u"UI"_s, u"segment.state.now"_s },
            { u"UI"_s, u"segment.state.upcoming"_s }, { u"UI"_s, u"segment.state.overdue"_s },
            { u"UI"_s, u"segment.state.past"_s } };
        for (int day = 1; day <= 7; ++day)
            used.insert(u"Settings"_s, u"weekday.short.%1"_s.arg(day));
        for (const char *pane :
            { "today", "week", "routines", "linkedIn", "inbox", "settings", "checkIn", "onboarding" })
            used.insert(u"UI"_s, u"pane."_s + QLatin1StringView(pane));

        // Capture 1 is the function and capture 2 the key: LS(u"duration.minutes"_s) yields LS and
        // duration.minutes. Only a double-quoted literal as first argument matches, so a key
        // passed in a variable goes unnoticed.
        static const QRegularExpression call(u"\\b(L|LS|LO|LW|R)\\(\\s*u?\"([^\"]+)\""_s);
        QDirIterator files(QStringLiteral(KOLVEXA_SOURCE_DIR "/src/ui"), { u"*.qml"_s, u"*.cpp"_s, u"*.h"_s },
            QDir::Files, QDirIterator::Subdirectories);
        int found = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            for (const auto &match : call.globalMatch(source)) {
                const QString key = match.captured(2);
                if (key.endsWith(u'.'))
                    continue; // a prefix; its keys are listed above
                used.insert(tableOf.value(match.captured(1)), key);
                ++found;
            }
        }
        // Without this, a wrong source directory would find no calls and the scan would pass
        // without having checked one.
        QVERIFY(found > 5);

        for (auto it = used.cbegin(); it != used.cend(); ++it)
            for (const QString &language : Texts::languages())
                QVERIFY2(Texts::table(language, it.key()).contains(it.value()),
                    qPrintable(u"%1/%2.json lacks %3"_s.arg(language, it.key(), it.value())));

        for (const QString &table : Texts::tables()) {
            // QJsonObject returns its keys sorted, so comparing the lists compares the sets of
            // keys, whatever their order in the files. This also catches entries that no scanned
            // call uses.
            const QStringList german = Texts::table(u"de"_s, table).keys();
            const QStringList english = Texts::table(u"en"_s, table).keys();
            QVERIFY2(german == english, qPrintable(u"the languages differ in %1"_s.arg(table)));
            for (const QString &language : Texts::languages()) {
                const QJsonObject object = Texts::table(language, table);
                for (auto value = object.begin(); value != object.end(); ++value)
                    QVERIFY2(value->isString() && !value->toString().isEmpty(),
                        qPrintable(u"%1/%2.json: %3 is no text"_s.arg(language, table, value.key())));
            }
        }
    }
};

QTEST_MAIN(TextsTest)
#include "tst_texts.moc"
